#pragma once
// A file path as the terminal library takes it: windows-1252 bytes with the
// platform's separators, NUL-terminated in a buffer of 256 bytes.

#include <QByteArray>
#include <QString>
#include <optional>

namespace admin {

// The bytes of `path`, or none when it holds a character windows-1252 lacks
// or takes more than 255 bytes: such a path cannot reach the library whole.
std::optional<QByteArray> libraryPath(const QString &path);

} // namespace admin
