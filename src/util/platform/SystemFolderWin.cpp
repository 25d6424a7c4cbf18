/*
 * Returns the SysWOW64 folder when it exists, or otherwise the folder GetSystemDirectoryW reports;
 * when that call fails, it returns the error number and the system's text for it.
 */
#include "SystemFolder.h"

#include <QDir>
#include <windows.h>

namespace util::platform {

namespace {

QString systemErrorText(DWORD code) {
    wchar_t *buffer = nullptr;
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // FormatMessageW allocates the buffer itself; the text is trimmed to drop the line break at
    // the end of system messages.
    QString text = size ? QString::fromWCharArray(buffer, int(size)).trimmed() : QString();
    ::LocalFree(buffer);
    return text;
}

} // namespace

SystemFolder systemFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
    // The call returns the length without the NUL, or the size it needs when the buffer is too
    // small, so a result of MAX_PATH or more is a failure.
    if (length == 0 || length >= MAX_PATH) {
        const DWORD code = ::GetLastError();
        return {QString(),
                QStringLiteral("Win32 Error %1: %2").arg(code).arg(systemErrorText(code))};
    }
    const QString wow64 = QStringLiteral("C:\\Windows\\SysWOW64\\");
    if (QDir(wow64).exists())
        return {wow64, QString()};
    return {QString::fromWCharArray(buffer, int(length)), QString()};
}

} // namespace util::platform
