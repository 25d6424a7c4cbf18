/*
 * Implements the field's kinds through validators rebuilt on each setTipo, and its mask and
 * colours through one style sheet that aplicaEstilo regenerates whole from the stored values.
 * Decimal values are reformatted through TRegrasPedido when focus enters or leaves, reading and
 * writing in the current default locale.
 */
#include "TMeuEdit.h"

#include "TRegrasPedido.h"

#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace dialogs {

namespace {

// Accepts an optional minus sign, digits mixed with group separators anywhere, and at most one
// decimal point followed by digits; with '.' grouping and ',' decimals, "-1.234,5" matches, and so
// does empty text.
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
    // The old validator is deleted only after its replacement is installed, so the field never
    // refers to a freed one.
    const QValidator *anterior = validator();
    switch (tipo) {
    case wbrString:
        setValidator(nullptr);
        break;
    case wbrNumeric:
        setValidator(new QRegularExpressionValidator(padraoNumerico(QLocale()), this));
        break;
    case wbrInteger:
        // No minus sign is allowed, so only non-negative whole numbers can be typed.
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
    // Any non-null character turns on password echo; the style sheet then chooses which character
    // is drawn.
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
    // Entered from the keyboard or by the window, the value is selected so
    // typing replaces it; a click places the cursor where it lands.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TMeuEdit::focusOutEvent(QFocusEvent *event) {
    // The window losing the focus, or a pop-up opening, does not leave the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        formataValor();
    QLineEdit::focusOutEvent(event);
}

void TMeuEdit::formataValor() {
    // Text and whole-number fields are left exactly as typed.
    if (tipo_ != wbrNumeric)
        return;
    const QLocale local;
    const QString formatado =
        TRegrasPedido::formataNumero(TRegrasPedido::lerDecimal(text(), local), formato_, local);
    // Compared first so an unchanged value keeps its cursor and selection, which setText would
    // reset.
    if (formatado != text())
        setText(formatado);
}

void TMeuEdit::aplicaEstilo() {
    QString estilo = QStringLiteral("QLineEdit { background-color: %1; color: %2; ")
                         .arg(fundo_.name(), texto_.name());
    if (!mascara_.isNull())
        estilo += QStringLiteral("lineedit-password-character: %1; ").arg(mascara_.unicode());
    setStyleSheet(estilo + QLatin1Char('}'));
}

} // namespace dialogs
