#pragma once
// The plain error box: a modal system message box captioned "Houve um erro",
// with the error icon and one OK button, shown through the message seam.

#include <QString>

namespace dialogs {

// Returns when the operator has closed the box.
void MostraErro(const QString &texto);

} // namespace dialogs
