/*
 * Wraps another MessageService. Error-type calls are written to the daily log first and then
 * forwarded, every other call passes straight through, and each return value is the wrapped
 * service's own.
 */
#include "LoggedMessages.h"

#include "DailyLog.h"

namespace app {

LoggedMessages::LoggedMessages(dialogs::MessageService &shown, DailyLog &log)
    : shown_(shown)
    , log_(log) {}

void LoggedMessages::Erro(const QString &msg, const QString &outrasInf) {
    // Example: msg "Falha" with outrasInf "disco cheio" logs the single entry "Falha\ndisco
    // cheio", while an empty outrasInf logs msg alone. The log line is queued before the box
    // opens, so it is filed even while the box waits.
    log_.errorShown(outrasInf.isEmpty() ? msg : msg + u'\n' + outrasInf);
    shown_.Erro(msg, outrasInf);
}

void LoggedMessages::Sucesso(const QString &msg, int tempo) {
    shown_.Sucesso(msg, tempo);
}

void LoggedMessages::AvisoImportante(const QString &msg) {
    shown_.AvisoImportante(msg);
}

void LoggedMessages::AvisoOutros(const QString &msg) {
    shown_.AvisoOutros(msg);
}

void LoggedMessages::AvisoHelps(const QString &msg, int fonte) {
    shown_.AvisoHelps(msg, fonte);
}

bool LoggedMessages::ConfirmacaoSimples(const QString &msg, const QString &botUm,
                                        const QString &botTres) {
    return shown_.ConfirmacaoSimples(msg, botUm, botTres);
}

bool LoggedMessages::ConfirmacaoAtencao(const QString &msg, const QString &botUm,
                                        const QString &botTres) {
    return shown_.ConfirmacaoAtencao(msg, botUm, botTres);
}

bool LoggedMessages::ConfirmacaoErro(const QString &msg, const QString &botUm,
                                     const QString &botTres) {
    // Only the message is logged; the button texts and the operator's choice are not.
    log_.errorShown(msg);
    return shown_.ConfirmacaoErro(msg, botUm, botTres);
}

bool LoggedMessages::PedidoInformacao(QString &result, const QString &msg,
                                      dialogs::TFormatoPedidoInformacao tipo,
                                      const QString &valorPadrao, const QString &formatNumeric,
                                      const QStringList &listItems) {
    return shown_.PedidoInformacao(result, msg, tipo, valorPadrao, formatNumeric, listItems);
}

void LoggedMessages::messageBox(const QString &caption, const QString &text,
                                dialogs::BoxIcon icon) {
    // Warning and Critical boxes are logged as errors. Information boxes are only shown.
    if (icon != dialogs::BoxIcon::Information)
        log_.errorShown(text);
    shown_.messageBox(caption, text, icon);
}

} // namespace app
