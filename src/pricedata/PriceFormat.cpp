/*
 * Turns a price in ten-thousandths into "R$ " text with two decimals, rounding to cents in
 * integers only; the reply and grid texts differ only in thousands grouping.
 */
#include "PriceFormat.h"

namespace pricedata {

namespace {

QString formatPrice(qint64 tenThousandths, const QLocale &locale, bool grouped) {
    const bool negative = tenThousandths < 0;
    // Magnitude as unsigned, so the most negative value does not overflow.
    const quint64 magnitude =
        negative ? quint64(0) - quint64(tenThousandths) : quint64(tenThousandths);
    // Half away from zero on the magnitude: 12345050 gives 123450 plus 1, that is 123451 cents; 49
    // gives 0 cents.
    const quint64 cents = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    const QString whole = QString::number(cents / 100);
    const quint64 fraction = cents % 100;

    QString text = QStringLiteral("R$ ");
    // A value that rounds to zero cents, such as -49, shows no sign: "R$ 0,00".
    if (negative && cents != 0)
        text += locale.negativeSign();
    if (grouped) {
        const QString separator = locale.groupSeparator();
        const qsizetype length = whole.size();
        for (qsizetype i = 0; i < length; ++i) {
            // A separator goes before each digit that has a multiple of three digits after it:
            // "1234" becomes "1.234" with pt_BR.
            if (i > 0 && (length - i) % 3 == 0)
                text += separator;
            text += whole.at(i);
        }
    } else {
        text += whole;
    }
    text += locale.decimalPoint();
    text += QChar(u'0' + char16_t(fraction / 10));
    text += QChar(u'0' + char16_t(fraction % 10));
    return text;
}

} // namespace

QString formatPriceReply(qint64 tenThousandths, const QLocale &locale) {
    return formatPrice(tenThousandths, locale, true);
}

QString formatPriceGrid(qint64 tenThousandths, const QLocale &locale) {
    return formatPrice(tenThousandths, locale, false);
}

} // namespace pricedata
