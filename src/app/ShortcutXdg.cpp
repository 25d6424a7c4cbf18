#include "Shortcut.h"

#include "util/AtomicFile.h"
#include "util/Error.h"

#include <QDir>
#include <QStandardPaths>

namespace app {

namespace {

QString standardFolder(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

// The folder kinds of the Windows shell mapped onto their nearest XDG
// meaning; kinds with no such meaning go to the desktop, as on Windows.
QString folderFor(int kind) {
    switch (kind) {
    case 2: // Templates
        return standardFolder(QStandardPaths::TemplatesLocation);
    case 3:  // AppData
    case 17: // Local AppData
        return standardFolder(QStandardPaths::GenericDataLocation);
    case 4: // Start Menu
    case 5: // Programs
        return standardFolder(QStandardPaths::ApplicationsLocation);
    case 6: // Startup
        return QDir(standardFolder(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("autostart"));
    case 7: // Fonts
        return standardFolder(QStandardPaths::FontsLocation);
    case 11: // Cache
        return standardFolder(QStandardPaths::GenericCacheLocation);
    case 15: // Personal
        return standardFolder(QStandardPaths::DocumentsLocation);
    case 18: // My Pictures
        return standardFolder(QStandardPaths::PicturesLocation);
    default:
        return standardFolder(QStandardPaths::DesktopLocation);
    }
}

// A value of a .desktop entry: backslashes, line breaks and tabs escaped.
QString desktopValue(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return text;
}

// The program of an Exec key: quoted, with the characters the quoting
// reserves escaped, so blanks or shell characters in a path run nothing else.
QString execArgument(const QString &path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return desktopValue(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

} // namespace

QString CriaAtalho(const QString &target, const QString &workingFolder, int folderKind,
                   const QString &linkName) {
    const QString folder = folderFor(folderKind);
    if (folder.isEmpty())
        throw util::Error(
            QStringLiteral("Pasta do atalho desconhecida (tipo %1).").arg(folderKind));
    // A failure to create the folder shows in the write below.
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(linkName + QStringLiteral(".desktop"));
    const QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n"
                       "Name=%1\n"
                       "Exec=%2\n"
                       "Path=%3\n"
                       "Terminal=false\n"
                       "X-GNOME-Autostart-enabled=true\n")
            .arg(desktopValue(linkName), execArgument(target), desktopValue(workingFolder));
    util::writeFileAtomically(file, entry.toUtf8());
    return file;
}

} // namespace app
