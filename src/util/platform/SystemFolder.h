#pragma once
// The system folder: the folder of the system's own libraries. On Windows it
// is the 32-bit system folder of a 64-bit Windows (C:\Windows\SysWOW64\) when
// that exists, else the folder the system reports (C:\Windows\system32). On
// Linux it is the folder the C library was loaded from (for example
// /lib/x86_64-linux-gnu), the libraries of this program's own architecture,
// as the dynamic loader reports it.

#include <QString>

namespace util::platform {

struct SystemFolder {
    QString folder; // empty on failure
    QString error;  // the system's code and description on failure
};

SystemFolder systemFolder();

} // namespace util::platform
