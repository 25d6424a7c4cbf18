/*
 * Implements every MessageService call with a modal QMessageBox or QInputDialog built on the spot.
 * Two helpers make either an OK box or a two-button question, each call fixes its own caption and
 * icon, and each call blocks in exec() until the operator answers or a timer closes the box.
 */
#include "PlainMessages.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace app {

namespace {

// Runs a modal box kept above other windows. With seconds > 0, a single-shot timer accepts it:
// Sucesso(msg, 3) closes itself after 3000 ms. The timer uses the box as its context, so it cannot
// fire after the operator has already closed the box.
void box(QMessageBox::Icon icon, const QString &caption, const QString &text, int seconds = 0) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &box, &QMessageBox::accept);
    box.exec();
}

bool confirm(QMessageBox::Icon icon, const QString &caption, const QString &msg,
             const QString &botUm, const QString &botTres) {
    QMessageBox box(icon, caption, msg, QMessageBox::NoButton);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // botUm takes the Yes role and botTres the No role. Enter picks botUm; Escape or closing the
    // window picks botTres. Only a click that lands on botUm returns true.
    QPushButton *yes = box.addButton(botUm, QMessageBox::YesRole);
    QPushButton *no = box.addButton(botTres, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// Maps the three BoxIcon values; any other value gives a box with no icon.
QMessageBox::Icon iconOf(dialogs::BoxIcon icon) {
    switch (icon) {
    case dialogs::BoxIcon::Information:
        return QMessageBox::Information;
    case dialogs::BoxIcon::Warning:
        return QMessageBox::Warning;
    case dialogs::BoxIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void PlainMessages::Erro(const QString &msg, const QString &outrasInf) {
    box(QMessageBox::Critical, QStringLiteral("OCORREU UM ERRO"),
        outrasInf.isEmpty() ? msg : msg + QLatin1Char('\n') + outrasInf);
}

void PlainMessages::Sucesso(const QString &msg, int tempo) {
    box(QMessageBox::Information, QStringLiteral("SUCESSO"), msg, tempo);
}

void PlainMessages::AvisoImportante(const QString &msg) {
    box(QMessageBox::Warning, QStringLiteral("MUITA ATENÇÃO"), msg);
}

void PlainMessages::AvisoOutros(const QString &msg) {
    box(QMessageBox::Warning, QStringLiteral("MUITA ATENÇÃO"), msg);
}

void PlainMessages::AvisoHelps(const QString &msg, int) {
    box(QMessageBox::Information, QStringLiteral("INFORMAÇÃO"), msg);
}

bool PlainMessages::ConfirmacaoSimples(const QString &msg, const QString &botUm,
                                       const QString &botTres) {
    return confirm(QMessageBox::Question, QStringLiteral("PEDIDO DE CONFIRMAÇÃO"), msg, botUm,
                   botTres);
}

bool PlainMessages::ConfirmacaoAtencao(const QString &msg, const QString &botUm,
                                       const QString &botTres) {
    return confirm(QMessageBox::Warning, QStringLiteral("ATENÇÃO - CONFIRMAÇÃO"), msg, botUm,
                   botTres);
}

bool PlainMessages::ConfirmacaoErro(const QString &msg, const QString &botUm,
                                    const QString &botTres) {
    return confirm(QMessageBox::Critical, QStringLiteral("ATENÇÃO - HOUVE UM ERRO"), msg, botUm,
                   botTres);
}

bool PlainMessages::PedidoInformacao(QString &result, const QString &msg,
                                     dialogs::TFormatoPedidoInformacao tipo,
                                     const QString &valorPadrao, const QString &,
                                     const QStringList &listItems) {
    bool ok = false;
    const QString caption = QStringLiteral("PEDIDO DE INFORMAÇÃO");
    if (tipo == dialogs::tfTextoLista) {
        // A list request shows a non-editable choice that starts at valorPadrao's position, or at
        // the first item when valorPadrao is not listed (indexOf gives -1, which is raised to 0).
        const auto current = std::max<qsizetype>(0, listItems.indexOf(valorPadrao));
        result = QInputDialog::getItem(nullptr, caption, msg, listItems, static_cast<int>(current),
                                       false, &ok);
    } else {
        result = QInputDialog::getText(
            nullptr, caption, msg,
            tipo == dialogs::tfPass ? QLineEdit::Password : QLineEdit::Normal, valorPadrao, &ok);
    }
    // A cancelled dialog and an empty answer both return false.
    return ok && !result.isEmpty();
}

void PlainMessages::messageBox(const QString &caption, const QString &text, dialogs::BoxIcon icon) {
    box(iconOf(icon), caption, text);
}

} // namespace app
