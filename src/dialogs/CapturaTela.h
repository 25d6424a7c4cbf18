#pragma once
// The support print: a copy of the whole primary screen as a JPEG picture,
// put on the clipboard and/or saved to a file.

#include <QString>

namespace dialogs {

// `arquivo` may be empty (no file). When it names a file that exists and
// cannot be removed, the operator is told it seems open and nothing is
// printed. A file is replaced whole or not at all. A screen that cannot be
// copied, or a failed write, raises util::Error.
void CapturaTela(bool paraAreaTransferencia, const QString &arquivo);

} // namespace dialogs
