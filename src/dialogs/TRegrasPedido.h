#pragma once
// What PedidoInformacao accepts: how the value of each kind is read, when the
// default value is shown, and the display format of decimal values.

#include "MessageService.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace dialogs {

class TRegrasPedido {
public:
    // A whole number in decimal digits (blanks around it allowed); anything
    // unreadable, out of the 32-bit range included, reads as 0.
    static qint32 lerInteiro(const QString &texto);
    // A decimal number in the locale's format, group separators allowed;
    // unreadable or empty reads as 0.
    static double lerDecimal(const QString &texto, const QLocale &local);
    // A date in the date field's layout (day/month/four-digit year) that lies
    // after 30 December 1899; otherwise an invalid date.
    static QDate lerData(const QString &texto);

    // Whether `padrao` is put in the field before the dialog shows.
    static bool mostraPadrao(TFormatoPedidoInformacao tipo, const QString &padrao,
                             const QLocale &local);
    // Whether the text left in the field is an accepted value.
    static bool aceita(TFormatoPedidoInformacao tipo, const QString &texto, const QLocale &local);

    // `valor` in a display format of '#', '0', ',' and '.' placeholders, as
    // "#,##0.00": '0' digits always show, '#' digits only when significant,
    // ',' groups thousands, '.' marks the decimals. Separators are the
    // locale's. Text before and after the placeholders is kept; the minus
    // sign comes first. An empty format gives the locale's plain number.
    static QString formataNumero(double valor, const QString &formato, const QLocale &local);
};

} // namespace dialogs
