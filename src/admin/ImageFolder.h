#pragma once
// The pictures of the image list live in the folder "images" of the program's
// folder and are named in the list by file name alone.

#include <QString>

namespace admin {

// A name with no folder part: not empty, not "." or "..", without "/", "\"
// or ":" (a drive).
bool isPlainFileName(const QString &name);

// The picture file of a row of the image list, or empty when the name is not
// a plain file name or no regular file of that name is in the folder.
QString imageFilePath(const QString &programDir, const QString &name);

// The folder itself.
QString imageFolder(const QString &programDir);

} // namespace admin
