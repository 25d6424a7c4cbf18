/*
 * Makes a Windows shell link. A ShellLink COM object is created and given the target and working
 * folder. It is then saved through its IPersistFile interface as linkName.lnk, in the folder that
 * the current user's Shell Folders registry key names for the folder kind. ComSession starts COM
 * for the thread and is declared before the two ComRelease holders, so it is destroyed after them
 * and both interfaces are released before CoUninitialize.
 */
#include "Shortcut.h"

#include "util/Error.h"

#include <QDir>

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

namespace app {

namespace {

// The value of the current user's Shell Folders key for each folder kind.
const wchar_t *shellFolderValue(int kind) {
    // Kinds 2 to 19 each pick a named value; any other kind, such as 0 or 20, falls back to
    // Desktop.
    switch (kind) {
    case 2:
        return L"Templates";
    case 3:
        return L"AppData";
    case 4:
        return L"Start Menu";
    case 5:
        return L"Programs";
    case 6:
        return L"Startup";
    case 7:
        return L"Fonts";
    case 8:
        return L"SendTo";
    case 9:
        return L"Recent";
    case 10:
        return L"Favorites";
    case 11:
        return L"Cache";
    case 12:
        return L"Cookies";
    case 13:
        return L"History";
    case 14:
        return L"NetHood";
    case 15:
        return L"Personal";
    case 16:
        return L"PrintHood";
    case 17:
        return L"Local AppData";
    case 18:
        return L"My Pictures";
    case 19:
        return L"Administrative Tools";
    default:
        return L"Desktop";
    }
}

// Empty when the key cannot be opened, the value is absent, or its type is neither REG_SZ nor
// REG_EXPAND_SZ; REG_EXPAND_SZ text is returned as stored, unexpanded.
QString readShellFolder(int kind) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER,
                      L"Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    wchar_t buffer[MAX_PATH * 2] = {};
    // The buffer is zeroed and the size given leaves one wchar_t free, so a value stored without a
    // terminating null still ends in one for fromWCharArray.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    QString folder;
    if (RegQueryValueExW(key, shellFolderValue(kind), nullptr, &type,
                         reinterpret_cast<BYTE *>(buffer), &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ))
        folder = QString::fromWCharArray(buffer);
    // Reached on every path after a successful open, so the key is always closed.
    RegCloseKey(key);
    return folder;
}

// Releases the held interface when the holder leaves scope, including when CriaAtalho throws after
// it was filled.
template <typename T> struct ComRelease {
    T *p = nullptr;
    ~ComRelease() {
        if (p)
            p->Release();
    }
};

// Ends this thread's use of COM, when it began it, after the objects above
// have been released.
struct ComSession {
    // S_FALSE, meaning COM was already started the same way on this thread, counts as success and
    // is balanced; RPC_E_CHANGED_MODE, meaning a multithreaded apartment already exists, is a
    // failure, so no CoUninitialize follows.
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ComSession() = default;
    // Copies are deleted so each successful start is ended by exactly one CoUninitialize.
    ComSession(const ComSession &) = delete;
    ComSession &operator=(const ComSession &) = delete;
    ~ComSession() {
        if (SUCCEEDED(init))
            CoUninitialize();
    }
};

} // namespace

QString CriaAtalho(const QString &target, const QString &workingFolder, int folderKind,
                   const QString &linkName) {
    const ComSession com;
    ComRelease<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&link.p))))
        throw util::Error(QStringLiteral("Não foi possível criar o atalho %1.").arg(linkName));
    ComRelease<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file.p))))
        throw util::Error(QStringLiteral("Não foi possível criar o atalho %1.").arg(linkName));
    link.p->SetArguments(L"");
    link.p->SetPath(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()));
    link.p->SetWorkingDirectory(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(workingFolder).utf16()));

    const QString folder = readShellFolder(folderKind) + QLatin1Char('\\');
    QDir().mkpath(folder); // a failure shows as a failed save, which is not tested
    const QString path = folder + linkName + QStringLiteral(".lnk");
    // The path is passed as UTF-16, which matches wchar_t on Windows.
    file.p->Save(reinterpret_cast<const wchar_t *>(path.utf16()), TRUE);
    return path;
}

} // namespace app
