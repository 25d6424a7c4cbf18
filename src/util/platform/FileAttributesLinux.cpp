/*
 * Builds the Windows-style attribute set of a path from stat and the inode flags, following
 * symbolic links.
 */
#include "FileAttributes.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace util::platform {

namespace {

// If the file cannot be opened or its flags cannot be read, it counts as not compressed.
bool compressed(const QByteArray &path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_COMPR_FL) != 0;
    ::close(fd);
    return set;
}

} // namespace

std::optional<unsigned> fileAttributes(const QString &path) {
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // This uses stat, not lstat, so a link reports its target and a dangling link gives nothing.
    if (::stat(native.constData(), &st) != 0)
        return std::nullopt;

    unsigned attributes = 0;
    const bool regular = S_ISREG(st.st_mode);
    const bool folder = S_ISDIR(st.st_mode);
    if (folder)
        attributes |= faDirectory;
    if (!regular && !folder)
        attributes |= faSystem;
    // Only files and folders are opened: opening a device may act on it.
    if ((regular || folder) && compressed(native))
        attributes |= faCompressed;
    // The name is taken from the cleaned absolute path, so "dir/.hidden/" and "." are judged by
    // their real last component.
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (absolute.section(u'/', -1).startsWith(u'.'))
        attributes |= faHidden;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= faReadOnly;
    // A file is Normal only when nothing else was set, so a read-only or hidden file is not
    // Normal.
    if (regular && attributes == 0)
        attributes = faNormal;
    return attributes;
}

} // namespace util::platform
