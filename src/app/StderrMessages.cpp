/*
 * Sends every message-service call to one of two sinks. Errors are recorded with the daily log's
 * errorShown and everything else with its plain write, and each is then printed to the standard
 * error. Confirmations and information requests print their question and return false, leaving any
 * result argument untouched.
 */
#include "StderrMessages.h"

#include "DailyLog.h"

#include <cstdio>

namespace app {

namespace {

void toStderr(const QString &text) {
    // The text is converted to the local 8-bit encoding for the console, and the flush pushes each
    // line out before anything that follows.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString withDetails(const QString &msg, const QString &details) {
    // Empty details leave the message unchanged; otherwise the details go on their own line, so
    // "Failed" with "disk full" prints as two lines.
    return details.isEmpty() ? msg : msg + u'\n' + details;
}

} // namespace

StderrMessages::StderrMessages(DailyLog &log)
    : log_(log) {}

void StderrMessages::error(const QString &text) {
    log_.errorShown(text);
    toStderr(text);
}

void StderrMessages::notice(const QString &text) {
    log_.write(text);
    toStderr(text);
}

void StderrMessages::Erro(const QString &msg, const QString &outrasInf) {
    error(withDetails(msg, outrasInf));
}

void StderrMessages::Sucesso(const QString &msg, int) {
    notice(msg);
}

void StderrMessages::AvisoImportante(const QString &msg) {
    notice(msg);
}

void StderrMessages::AvisoOutros(const QString &msg) {
    notice(msg);
}

void StderrMessages::AvisoHelps(const QString &msg, int) {
    notice(msg);
}

bool StderrMessages::ConfirmacaoSimples(const QString &msg, const QString &, const QString &) {
    notice(msg);
    return false;
}

bool StderrMessages::ConfirmacaoAtencao(const QString &msg, const QString &, const QString &) {
    notice(msg);
    return false;
}

bool StderrMessages::ConfirmacaoErro(const QString &msg, const QString &, const QString &) {
    error(msg);
    return false;
}

bool StderrMessages::PedidoInformacao(QString &, const QString &msg,
                                      dialogs::TFormatoPedidoInformacao, const QString &,
                                      const QString &, const QStringList &) {
    notice(msg);
    return false;
}

void StderrMessages::messageBox(const QString &caption, const QString &text,
                                dialogs::BoxIcon icon) {
    // Caption "Server" with text "stopped" gives "Server: stopped". Only the Information icon
    // counts as a notice; every other icon is logged as an error.
    const QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
    if (icon == dialogs::BoxIcon::Information)
        notice(line);
    else
        error(line);
}

} // namespace app
