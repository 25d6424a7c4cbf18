/*
 * Asks the dynamic loader which shared object holds a C library function and returns that object's
 * folder, or an error text.
 */
#include "SystemFolder.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <gnu/libc-version.h>

namespace util::platform {

SystemFolder systemFolder() {
    // A function only the C library defines (no sanitizer intercepts it).
    Dl_info info{};
    // A name that is missing or not absolute counts as failure, so a returned folder is absolute.
    if (::dladdr(reinterpret_cast<const void *>(&::gnu_get_libc_version), &info) == 0 ||
        info.dli_fname == nullptr || info.dli_fname[0] != '/') {
        const char *reason = ::dlerror();
        return {QString(), QStringLiteral("Erro do sistema: a biblioteca C não foi localizada (%1)")
                               .arg(reason ? QString::fromLocal8Bit(reason)
                                           : QStringLiteral("sem descrição"))};
    }
    // path() drops the library's file name and keeps its folder.
    return {QFileInfo(QFile::decodeName(info.dli_fname)).path(), QString()};
}

} // namespace util::platform
