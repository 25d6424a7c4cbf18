#include "LibraryPath.h"

#include "termlib.h"
#include "util/Ansi.h"

#include <QDir>

namespace admin {

std::optional<QByteArray> libraryPath(const QString &path) {
    const QString native = QDir::toNativeSeparators(path);
    QByteArray bytes = util::toAnsi(native);
    // A character windows-1252 lacks comes back as something else.
    if (bytes.size() > TL_PATH_SIZE - 1 || util::fromAnsi(bytes) != native)
        return std::nullopt;
    return bytes;
}

} // namespace admin
