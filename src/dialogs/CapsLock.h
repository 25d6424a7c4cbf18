#pragma once
// Whether Caps Lock is on. Under X11 the keyboard's modifier state is asked
// from the X server (locked or held down both count); other platforms give Qt
// no portable way to ask, so there the answer is false. A test installs its
// own reader to choose the answer.

#include <functional>

namespace dialogs {

bool CapsLockLigado();

// Installs a reader and returns the previous one; an empty reader restores
// the platform's.
std::function<bool()> setLeitorCapsLock(std::function<bool()> leitor);

} // namespace dialogs
