#pragma once
// The message service of the server without a window: every message goes to
// the standard error and to the daily log, a question is answered "no" and a
// request for information is refused, so nothing ever waits for an operator.

#include "dialogs/MessageService.h"

namespace app {

class DailyLog;

class StderrMessages final : public dialogs::MessageService {
public:
    explicit StderrMessages(DailyLog &log);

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

    // An error: to the standard error and to the daily log as an error shown.
    void error(const QString &text);

private:
    // Anything else: to the standard error and to the daily log as a plain line.
    void notice(const QString &text);

    DailyLog &log_;
};

} // namespace app
