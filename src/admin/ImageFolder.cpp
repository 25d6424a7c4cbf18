/*
 * Checks image-list names and resolves them to regular files in the program's "images" folder.
 */
#include "ImageFolder.h"

#include <QDir>
#include <QFileInfo>

namespace admin {

bool isPlainFileName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Control characters below 0x20 are refused as well as the separators.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 0x20)
            return false;
    return true;
}

QString imageFolder(const QString &programDir) {
    return QDir(programDir).filePath(QStringLiteral("images"));
}

QString imageFilePath(const QString &programDir, const QString &name) {
    if (!isPlainFileName(name))
        return {};
    const QString path = QDir(imageFolder(programDir)).filePath(name);
    // A folder of that name, or no entry at all, gives an empty path.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace admin
