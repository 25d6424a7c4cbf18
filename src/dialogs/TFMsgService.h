#pragma once
// The message service of the running program: the nine message operations
// go to the one TFMsg window, plain boxes to a system message box.

#include "MessageService.h"

namespace dialogs {

class TFMsg;

class TFMsgService final : public MessageService {
public:
    // The window must outlive the service.
    explicit TFMsgService(TFMsg &janela);

    void Erro(const QString &msg, const QString &outrasInf) override;
    void Sucesso(const QString &msg, int tempo) override;
    void AvisoImportante(const QString &msg) override;
    void AvisoOutros(const QString &msg) override;
    void AvisoHelps(const QString &msg, int fonte) override;
    bool ConfirmacaoSimples(const QString &msg, const QString &botUm,
                            const QString &botTres) override;
    bool ConfirmacaoAtencao(const QString &msg, const QString &botUm,
                            const QString &botTres) override;
    bool ConfirmacaoErro(const QString &msg, const QString &botUm, const QString &botTres) override;
    // For tfTextoLista the list is replaced by listItems with nothing
    // selected (a single item is then preselected by the window).
    bool PedidoInformacao(QString &result, const QString &msg, TFormatoPedidoInformacao tipo,
                          const QString &valorPadrao, const QString &formatNumeric,
                          const QStringList &listItems) override;
    // A system message box kept above every window, the message window included.
    void messageBox(const QString &caption, const QString &text, BoxIcon icon) override;

private:
    TFMsg &janela_;
};

} // namespace dialogs
