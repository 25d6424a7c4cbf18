/*
 * Keeps one global box function. Showing a text with none installed raises Error carrying the
 * text.
 */
#include "ErrorBox.h"

#include "Error.h"

namespace util {

namespace {

ErrorBox installed = nullptr;

} // namespace

void showErrorBox(const QString &text) {
    if (!installed)
        throw Error(QStringLiteral("Nenhuma janela de mensagens instalada: %1").arg(text));
    installed(text);
}

ErrorBox setErrorBox(ErrorBox box) {
    ErrorBox previous = installed;
    // The pointer is replaced as given; null uninstalls.
    installed = box;
    return previous;
}

} // namespace util
