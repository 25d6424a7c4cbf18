#pragma once
// The one seam through which every modal box and the system's message dialog
// are shown. The application installs the real windows; tests install
// pre-answered services, so no test ever blocks on a modal window.

#include <QString>
#include <QStringList>

namespace dialogs {

// Kind of value asked for by PedidoInformacao.
enum TFormatoPedidoInformacao {
    tfTexto = 0,
    tfInteiro = 1,
    tfNumerico = 2,
    tfTextoLista = 3,
    tfData = 4,
    tfPass = 5,
};

enum class BoxIcon { Information, Warning, Critical };

class MessageService {
public:
    virtual ~MessageService() = default;

    // The message dialog's operations; each returns when the dialog has closed.
    virtual void Erro(const QString &msg, const QString &outrasInf = {}) = 0;
    virtual void Sucesso(const QString &msg, int tempo) = 0;
    virtual void AvisoImportante(const QString &msg) = 0;
    virtual void AvisoOutros(const QString &msg) = 0;
    virtual void AvisoHelps(const QString &msg, int fonte) = 0;
    virtual bool ConfirmacaoSimples(const QString &msg, const QString &botUm,
                                    const QString &botTres) = 0;
    virtual bool ConfirmacaoAtencao(const QString &msg, const QString &botUm,
                                    const QString &botTres) = 0;
    virtual bool ConfirmacaoErro(const QString &msg, const QString &botUm,
                                 const QString &botTres) = 0;
    // listItems fills the list for tfTextoLista.
    virtual bool PedidoInformacao(QString &result, const QString &msg,
                                  TFormatoPedidoInformacao tipo, const QString &valorPadrao,
                                  const QString &formatNumeric,
                                  const QStringList &listItems = {}) = 0;

    // A plain system message box with one OK button.
    virtual void messageBox(const QString &caption, const QString &text, BoxIcon icon) = 0;
};

// The installed service. Until one is installed, calls raise util::Error,
// so a missing installation is found at once instead of blocking.
MessageService &messages();
// Installs a service and returns the previous one (may be null); the caller
// keeps ownership.
MessageService *setMessages(MessageService *service);

} // namespace dialogs
