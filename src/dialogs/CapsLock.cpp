/*
 * Answers whether Caps Lock is on. A reader installed through setLeitorCapsLock takes precedence;
 * with none installed the platform reader answers, asking X11 when that support is built in and
 * the running application exposes an X11 display, and otherwise answering false.
 */
#include "CapsLock.h"

#include <QGuiApplication>

#ifdef PS_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
#endif

namespace dialogs {

#ifdef PS_HAVE_X11
bool capsLockX11(Display *display); // CapsLockX11.cpp
#endif

namespace {

// A function-local static, built on first use, so installing a reader works before and after any
// other static is set up.
std::function<bool()> &leitorInstalado() {
    static std::function<bool()> leitor;
    return leitor;
}

bool leitorDaPlataforma() {
#ifdef PS_HAVE_X11
    // With no GUI application, or with a platform that is not X11, the interface is null and the
    // answer falls through to false.
    if (auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *display = x11->display())
            return capsLockX11(display);
    }
#endif
    return false;
}

} // namespace

bool CapsLockLigado() {
    const auto &leitor = leitorInstalado();
    // An empty std::function counts as not installed, which is how installing an empty reader
    // brings the platform reader back.
    return leitor ? leitor() : leitorDaPlataforma();
}

std::function<bool()> setLeitorCapsLock(std::function<bool()> leitor) {
    return std::exchange(leitorInstalado(), std::move(leitor));
}

} // namespace dialogs
