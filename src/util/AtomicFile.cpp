#include "AtomicFile.h"

#include "Error.h"

#include <QSaveFile>

namespace util {

void writeFileAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // Also on a folder that others may write to: never fall back to writing in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(path, file.errorString()));
}

} // namespace util
