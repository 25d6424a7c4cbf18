/*
 * Keeps the one installed MessageService behind messages(). Until a service is installed, or after
 * null is installed, every call goes to a built-in fallback that raises util::Error carrying the
 * message text.
 */
#include "MessageService.h"

#include "MostraErro.h"
#include "util/Error.h"
#include "util/ErrorBox.h"

namespace dialogs {

namespace {

// A raw pointer the program does not own: the service must outlive its installation, and
// installing null sends calls back to NoService.
MessageService *installed = nullptr;

// Every operation throws, with the message prefixed. The bool operations therefore never return a
// value, and a call made too early surfaces as an error instead of a modal window that waits.
class NoService final : public MessageService {
    [[noreturn]] static void fail(const QString &text) {
        throw util::Error(QStringLiteral("Nenhuma janela de mensagens instalada: %1").arg(text));
    }

public:
    void Erro(const QString &msg, const QString &) override { fail(msg); }
    void Sucesso(const QString &msg, int) override { fail(msg); }
    void AvisoImportante(const QString &msg) override { fail(msg); }
    void AvisoOutros(const QString &msg) override { fail(msg); }
    void AvisoHelps(const QString &msg, int) override { fail(msg); }
    bool ConfirmacaoSimples(const QString &msg, const QString &, const QString &) override {
        fail(msg);
    }
    bool ConfirmacaoAtencao(const QString &msg, const QString &, const QString &) override {
        fail(msg);
    }
    bool ConfirmacaoErro(const QString &msg, const QString &, const QString &) override {
        fail(msg);
    }
    bool PedidoInformacao(QString &, const QString &msg, TFormatoPedidoInformacao, const QString &,
                          const QString &, const QStringList &) override {
        fail(msg);
    }
    void messageBox(const QString &, const QString &text, BoxIcon) override { fail(text); }
};

} // namespace

MessageService &messages() {
    // A function-local static, built on the first call and used whenever nothing is installed.
    static NoService none;
    return installed ? *installed : none;
}

MessageService *setMessages(MessageService *service) {
    MessageService *previous = installed;
    installed = service;
    // util's helpers show their error box through this service.
    util::setErrorBox(&MostraErro);
    return previous;
}

} // namespace dialogs
