/*
 * Implements MessageService by handing each message and question to the TFMsg window held by
 * reference, while messageBox builds its own QMessageBox. Integer durations and font sizes are
 * clamped to qint16 before they reach the window, so out-of-range values saturate rather than
 * wrap. For a list request the window's combo box is refilled before the window runs the request.
 */
#include "TFMsgService.h"

#include "TFMsg.h"

#include <QComboBox>
#include <QMessageBox>
#include <limits>

namespace dialogs {

namespace {

// Clamps to -32768..32767 so the narrowing cast cannot wrap; for example 40000 becomes 32767 and
// -50000 becomes -32768.
qint16 paraInt16(int valor) {
    return qint16(qBound(int(std::numeric_limits<qint16>::min()), valor,
                         int(std::numeric_limits<qint16>::max())));
}

} // namespace

TFMsgService::TFMsgService(TFMsg &janela)
    : janela_(janela) {}

void TFMsgService::Erro(const QString &msg, const QString &outrasInf) {
    janela_.Erro(msg, outrasInf);
}

void TFMsgService::Sucesso(const QString &msg, int tempo) {
    janela_.Sucesso(msg, paraInt16(tempo));
}

void TFMsgService::AvisoImportante(const QString &msg) {
    janela_.AvisoImportante(msg);
}

void TFMsgService::AvisoOutros(const QString &msg) {
    janela_.AvisoOutros(msg);
}

void TFMsgService::AvisoHelps(const QString &msg, int fonte) {
    janela_.AvisoHelps(msg, paraInt16(fonte));
}

bool TFMsgService::ConfirmacaoSimples(const QString &msg, const QString &botUm,
                                      const QString &botTres) {
    return janela_.ConfirmacaoSimples(msg, botUm, botTres);
}

bool TFMsgService::ConfirmacaoAtencao(const QString &msg, const QString &botUm,
                                      const QString &botTres) {
    return janela_.ConfirmacaoAtencao(msg, botUm, botTres);
}

bool TFMsgService::ConfirmacaoErro(const QString &msg, const QString &botUm,
                                   const QString &botTres) {
    return janela_.ConfirmacaoErro(msg, botUm, botTres);
}

bool TFMsgService::PedidoInformacao(QString &result, const QString &msg,
                                    TFormatoPedidoInformacao tipo, const QString &valorPadrao,
                                    const QString &formatNumeric, const QStringList &listItems) {
    // Only the list kind touches the combo box; other kinds leave whatever items it already held.
    if (tipo == tfTextoLista) {
        janela_.ComboBoxToRetorno->clear();
        janela_.ComboBoxToRetorno->addItems(listItems);
        // addItems on an emptied combo makes the first item current, so index -1 clears that
        // selection again.
        janela_.ComboBoxToRetorno->setCurrentIndex(-1);
    }
    return janela_.PedidoInformacao(result, msg, tipo, valorPadrao, formatNumeric);
}

void TFMsgService::messageBox(const QString &caption, const QString &text, BoxIcon icon) {
    // Information is the fallback if icon holds a value outside the three listed cases.
    QMessageBox::Icon icone = QMessageBox::Information;
    switch (icon) {
    case BoxIcon::Information:
        icone = QMessageBox::Information;
        break;
    case BoxIcon::Warning:
        icone = QMessageBox::Warning;
        break;
    case BoxIcon::Critical:
        icone = QMessageBox::Critical;
        break;
    }
    QMessageBox caixa(icone, caption, text, QMessageBox::Ok);
    caixa.setObjectName(QStringLiteral("CaixaMensagem"));
    caixa.setWindowFlag(Qt::WindowStaysOnTopHint);
    // exec blocks until OK is pressed; the box lives on the stack and is destroyed on return.
    caixa.exec();
}

} // namespace dialogs
