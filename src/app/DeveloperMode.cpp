/*
 * Decides whether this machine is a developer's by comparing one INI value with a fixed text, and
 * picks the system folder from that answer: the fixed developer folder when it matches, otherwise
 * the running program's own folder.
 */
#include "DeveloperMode.h"

#include "util/Error.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QString defaultMarkerPath() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\SistemaMORV\\Desenvolvimento\\marcador.ini");
#else
    return QStringLiteral("/etc/sistema-morv/desenvolvimento/marcador.ini");
#endif
}

QString markerText() {
    return QStringLiteral("MORV-estacao-de-desenvolvimento-4F9C2A");
}

QString developerSystemFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\SistemaMORV\\");
#else
    return QStringLiteral("/opt/SistemaMORV/");
#endif
}

bool ModoDesenvolvedor(const QString &markerPath) {
    QString value;
    try {
        // Any util::Error from the read leaves value empty, so the comparison below fails and the
        // machine counts as a shop's.
        value = util::readIniString(markerPath, u"Geral", u"chaveIdent");
    } catch (const util::Error &) {
        // An unreadable marker is no marker.
    }
    return value == markerText();
}

QString systemFolder(const QString &executablePath, const QString &markerPath,
                     const QString &developerFolder) {
    if (ModoDesenvolvedor(markerPath))
        return developerFolder;
    // Example: an executable at /srv/app/servidor gives "/srv/app", then "/srv/app/" once the
    // separator is added. On Windows the separators become backslashes first, so the endsWith test
    // compares like with like.
    QString folder = QDir::toNativeSeparators(QFileInfo(executablePath).absolutePath()).trimmed();
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace app
