#include "TMeuEdit.h"

#include "TRegrasPedido.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace dialogs {

namespace {

QRegularExpression padraoNumerico(const QLocale &local) {
    const QString grupo = local.groupSeparator();
    const QString digitos =
        grupo.isEmpty() ? QStringLiteral("[0-9]*")
                        : QStringLiteral("(?:[0-9]|%1)*").arg(QRegularExpression::escape(grupo));
    return QRegularExpression(QStringLiteral("%1?%2(?:%3[0-9]*)?")
                                  .arg(QRegularExpression::escape(local.negativeSign()), digitos,
                                       QRegularExpression::escape(local.decimalPoint())));
}

} // namespace

TMeuEdit::TMeuEdit(QWidget *parent)
    : QLineEdit(parent) {
    aplicaEstilo();
}

void TMeuEdit::setTipo(TTipo tipo) {
    tipo_ = tipo;
    const QValidator *anterior = validator();
    switch (tipo) {
    case wbrString:
        setValidator(nullptr);
        break;
    case wbrNumeric:
        setValidator(new QRegularExpressionValidator(padraoNumerico(QLocale()), this));
        break;
    case wbrInteger:
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
        break;
    }
    delete anterior;
}

void TMeuEdit::setFormatoExibicao(const QString &formato) {
    formato_ = formato;
}

void TMeuEdit::setMascara(QChar mascara) {
    mascara_ = mascara;
    setEchoMode(mascara.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    aplicaEstilo();
}

void TMeuEdit::setCores(const QColor &fundo, const QColor &texto) {
    fundo_ = fundo;
    texto_ = texto;
    aplicaEstilo();
}

void TMeuEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    formataValor();
}

void TMeuEdit::focusOutEvent(QFocusEvent *event) {
    formataValor();
    QLineEdit::focusOutEvent(event);
}

void TMeuEdit::formataValor() {
    if (tipo_ != wbrNumeric)
        return;
    const QLocale local;
    setText(
        TRegrasPedido::formataNumero(TRegrasPedido::lerDecimal(text(), local), formato_, local));
}

void TMeuEdit::aplicaEstilo() {
    QString estilo = QStringLiteral("QLineEdit { background-color: %1; color: %2; ")
                         .arg(fundo_.name(), texto_.name());
    if (!mascara_.isNull())
        estilo += QStringLiteral("lineedit-password-character: %1; ").arg(mascara_.unicode());
    setStyleSheet(estilo + QLatin1Char('}'));
}

} // namespace dialogs
