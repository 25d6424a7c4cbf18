#pragma once
// The message service that notes every error the operator is shown in the
// daily log, then hands the call on to the service that shows it.

#include "dialogs/MessageService.h"

namespace app {

class DailyLog;

class LoggedMessages final : public dialogs::MessageService {
public:
    LoggedMessages(dialogs::MessageService &shown, DailyLog &log);

    void Erro(const QString &msg, const QString &outrasInf = {}) override;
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
                          const QString &formatNumeric, const QStringList &listItems = {}) override;
    void messageBox(const QString &caption, const QString &text, dialogs::BoxIcon icon) override;

private:
    dialogs::MessageService &shown_;
    DailyLog &log_;
};

} // namespace app
