#pragma once
// The message dialog's value field: a single-line edit for free text, decimal
// numbers or whole numbers, with a display format for decimals, a settable
// mask character and its own colours. Entering it other than by a click
// selects its whole text, so typing replaces the value shown.

#include <QColor>
#include <QLineEdit>

namespace dialogs {

class TMeuEdit : public QLineEdit {
    Q_OBJECT
public:
    enum TTipo {
        wbrString,  // any text
        wbrNumeric, // digits, one decimal separator, a leading minus sign
        wbrInteger, // digits only
    };

    explicit TMeuEdit(QWidget *parent = nullptr);

    // The kind takes the separators of the default locale at the time of the call.
    void setTipo(TTipo tipo);
    TTipo tipo() const { return tipo_; }

    // Display format of a decimal value ("#,##0.00"), applied when the field
    // is entered or left; an empty value shows as zero in it.
    void setFormatoExibicao(const QString &formato);
    QString formatoExibicao() const { return formato_; }

    // Character shown in place of each typed one; a null QChar shows the text.
    void setMascara(QChar mascara);
    QChar mascara() const { return mascara_; }

    void setCores(const QColor &fundo, const QColor &texto);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void formataValor();
    void aplicaEstilo();

    TTipo tipo_ = wbrString;
    QString formato_;
    QChar mascara_;
    QColor fundo_{Qt::white};
    QColor texto_{Qt::black};
};

} // namespace dialogs
