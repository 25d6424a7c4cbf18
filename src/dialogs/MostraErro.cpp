/*
 * Shows texto in the critical system box through whichever message service is installed.
 */
#include "MostraErro.h"

#include "MessageService.h"

namespace dialogs {

void MostraErro(const QString &texto) {
    messages().messageBox(QStringLiteral("Houve um erro"), texto, BoxIcon::Critical);
}

} // namespace dialogs
