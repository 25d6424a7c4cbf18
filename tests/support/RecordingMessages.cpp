/*
 * Installs itself as the program-wide message service for its lifetime and records every box
 * instead of showing it. Each box adds "Kind: text" to shown. Confirmations also add their two
 * button labels to buttons and take their answer from the front of confirmAnswers. Value requests
 * take theirs from valueAnswers. An empty queue makes a confirmation answer false and a value
 * request refuse.
 */
#include "RecordingMessages.h"

namespace testing_support {

// setMessages returns the service it replaces; the destructor puts that one back, so nested
// instances must end in reverse order of creation.
RecordingMessages::RecordingMessages()
    : previous_(dialogs::setMessages(this)) {}

RecordingMessages::~RecordingMessages() {
    dialogs::setMessages(previous_);
}

void RecordingMessages::Erro(const QString &msg, const QString &outrasInf) {
    // The extra information is appended only when present: Erro("x", "y") records "Erro: x | y",
    // Erro("x", "") records "Erro: x".
    shown << QStringLiteral("Erro: ") + msg +
                 (outrasInf.isEmpty() ? QString() : QStringLiteral(" | ") + outrasInf);
}

// The display time is ignored; only the text is recorded.
void RecordingMessages::Sucesso(const QString &msg, int) {
    shown << QStringLiteral("Sucesso: ") + msg;
}

void RecordingMessages::AvisoImportante(const QString &msg) {
    shown << QStringLiteral("AvisoImportante: ") + msg;
}

void RecordingMessages::AvisoOutros(const QString &msg) {
    shown << QStringLiteral("AvisoOutros: ") + msg;
}

void RecordingMessages::AvisoHelps(const QString &msg, int) {
    shown << QStringLiteral("AvisoHelps: ") + msg;
}

// Shared by the three confirmation kinds: it records the box and its buttons before answering, so
// a refused confirmation is still recorded.
bool RecordingMessages::confirm(const QString &kind, const QString &msg, const QString &botUm,
                                const QString &botTres) {
    shown << kind + QStringLiteral(": ") + msg;
    buttons << botUm + u'|' + botTres;
    // No queued answer reads as the operator declining.
    if (confirmAnswers.empty())
        return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

bool RecordingMessages::ConfirmacaoSimples(const QString &msg, const QString &botUm,
                                           const QString &botTres) {
    return confirm(QStringLiteral("ConfirmacaoSimples"), msg, botUm, botTres);
}

bool RecordingMessages::ConfirmacaoAtencao(const QString &msg, const QString &botUm,
                                           const QString &botTres) {
    return confirm(QStringLiteral("ConfirmacaoAtencao"), msg, botUm, botTres);
}

bool RecordingMessages::ConfirmacaoErro(const QString &msg, const QString &botUm,
                                        const QString &botTres) {
    return confirm(QStringLiteral("ConfirmacaoErro"), msg, botUm, botTres);
}

// Only the message is recorded; the format, default value, numeric format and list items are
// ignored.
bool RecordingMessages::PedidoInformacao(QString &result, const QString &msg,
                                         dialogs::TFormatoPedidoInformacao, const QString &,
                                         const QString &, const QStringList &) {
    shown << QStringLiteral("PedidoInformacao: ") + msg;
    // An empty queue refuses and leaves result as the caller passed it.
    if (valueAnswers.empty())
        return false;
    result = valueAnswers.front();
    valueAnswers.pop_front();
    return true;
}

// The caption stands where the other boxes put their kind; the icon is dropped.
void RecordingMessages::messageBox(const QString &caption, const QString &text, dialogs::BoxIcon) {
    shown << caption + QStringLiteral(": ") + text;
}

} // namespace testing_support
