// The X11 half of CapsLockLigado, kept apart because Xlib's macros clash with
// Qt's names.

#include <X11/XKBlib.h>

namespace dialogs {

bool capsLockX11(Display *display) {
    XkbStateRec estado{};
    if (XkbGetState(display, XkbUseCoreKbd, &estado) != Success)
        return false;
    return (estado.mods & LockMask) != 0;
}

} // namespace dialogs
