/*
 * Reads and writes single INI values for the pricedata code. A failed read silently gives the
 * fallback. A failed write shows an error dialog and returns false instead of throwing.
 */
#include "IniValue.h"

#include "dialogs/MostraErro.h"
#include "util/Error.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace pricedata {

QString LeIni(const QString &path, const QString &section, const QString &key,
              const QString &fallback) {
    try {
        // Any util::Error from reading, such as a missing or unreadable file, is turned into the
        // fallback below.
        return util::readIniString(path, section, key, fallback);
    } catch (const util::Error &) {
        return fallback;
    }
}

bool GravaIni(const QString &path, const QString &section, const QString &key,
              const QString &value) {
    QString failure;
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath creates missing parent folders too, and returns true when the folder already exists.
    if (!QDir().mkpath(folder)) {
        failure = QStringLiteral("Não foi possível criar a pasta %1.").arg(folder);
    } else {
        try {
            util::writeIniString(path, section, key, value);
            return true;
        } catch (const util::Error &e) {
            failure = e.text();
        }
    }
    // Both failure branches reach here; failure holds either the folder message or the util::Error
    // text.
    dialogs::MostraErro(
        QStringLiteral("O sistema não conseguiu gravar no arquivo ") + path +
        QStringLiteral(". Ou esse caminho não existe ou então seu Windows não permitiu "
                       "a gravação. Solicite ao seu técnico para analisar o que ocorre. "
                       "O erro gerado: ") +
        failure);
    return false;
}

} // namespace pricedata
