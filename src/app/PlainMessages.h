#pragma once
// Message service over plain system message boxes, with the texts and the
// buttons the system's own dialog would show. Used until that dialog is
// installed, and for the plain boxes after it.

#include "dialogs/MessageService.h"

namespace app {

class PlainMessages : public dialogs::MessageService {
public:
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
    bool PedidoInformacao(QString &result, const QString &msg,
                          dialogs::TFormatoPedidoInformacao tipo, const QString &valorPadrao,
                          const QString &formatNumeric, const QStringList &listItems) override;
    void messageBox(const QString &caption, const QString &text, dialogs::BoxIcon icon) override;
};

} // namespace app
