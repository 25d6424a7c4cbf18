#pragma once
// The seam through which util's helpers show the plain error box ("Houve um
// erro") without depending on the windows: the dialogs subsystem installs the
// box when its message service is installed.

#include <QString>

namespace util {

using ErrorBox = void (*)(const QString &text);

// Shows the text in the installed box and returns when the operator has
// closed it. Until a box is installed, it raises util::Error.
void showErrorBox(const QString &text);

// Installs a box and returns the previous one (may be null).
ErrorBox setErrorBox(ErrorBox box);

} // namespace util
