#pragma once
// The file system attributes of a path as the system's file operations name
// them. Windows reads its own attribute bits. Linux has no such bits and maps
// each to its nearest meaning:
//   Archive, OffLine, Temporary  never set (no Linux equivalent)
//   Compressed  the file system's compression flag (chattr +c)
//   Directory   a folder (symbolic links are followed)
//   Hidden      a name that begins with '.'
//   Normal      a regular file with none of the other attributes
//   ReadOnly    no write permission for anyone
//   System      a special file: device, FIFO or socket

#include <QString>
#include <optional>

namespace util::platform {

enum FileAttribute : unsigned {
    faArchive = 1u << 0,
    faCompressed = 1u << 1,
    faDirectory = 1u << 2,
    faHidden = 1u << 3,
    faNormal = 1u << 4,
    faOffLine = 1u << 5,
    faReadOnly = 1u << 6,
    faSystem = 1u << 7,
    faTemporary = 1u << 8,
};

// The attributes of `path`, or nothing when they cannot be read.
std::optional<unsigned> fileAttributes(const QString &path);

} // namespace util::platform
