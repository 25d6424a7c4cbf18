#pragma once
// A message service for tests: records every box as "Kind: text" and answers
// confirmations and value requests from queues (false / empty when none).

#include "dialogs/MessageService.h"

#include <QStringList>
#include <deque>

namespace testing_support {

class RecordingMessages final : public dialogs::MessageService {
public:
    RecordingMessages();           // installs itself
    ~RecordingMessages() override; // restores the previous service

    QStringList shown;   // "Kind: text" per box, in order
    QStringList buttons; // "botUm|botTres" per confirmation
    std::deque<bool> confirmAnswers;
    std::deque<QString> valueAnswers; // PedidoInformacao: empty deque = refused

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

private:
    bool confirm(const QString &kind, const QString &msg, const QString &botUm,
                 const QString &botTres);
    dialogs::MessageService *previous_;
};

} // namespace testing_support
