/*
 * Reads the path's attribute bits with GetFileAttributesW, passing Qt's UTF-16 text as the wide
 * string, and copies each of the nine listed bits to its enum flag; any other bits are dropped.
 */
#include "FileAttributes.h"

#include <windows.h>

namespace util::platform {

std::optional<unsigned> fileAttributes(const QString &path) {
    const DWORD bits = ::GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
    // A missing or unreadable path gives nothing.
    if (bits == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    const struct {
        DWORD bit;
        FileAttribute attribute;
    } map[] = {
        {FILE_ATTRIBUTE_ARCHIVE, faArchive},     {FILE_ATTRIBUTE_COMPRESSED, faCompressed},
        {FILE_ATTRIBUTE_DIRECTORY, faDirectory}, {FILE_ATTRIBUTE_HIDDEN, faHidden},
        {FILE_ATTRIBUTE_NORMAL, faNormal},       {FILE_ATTRIBUTE_OFFLINE, faOffLine},
        {FILE_ATTRIBUTE_READONLY, faReadOnly},   {FILE_ATTRIBUTE_SYSTEM, faSystem},
        {FILE_ATTRIBUTE_TEMPORARY, faTemporary},
    };
    unsigned attributes = 0;
    for (const auto &entry : map) {
        if (bits & entry.bit)
            attributes |= entry.attribute;
    }
    return attributes;
}

} // namespace util::platform
