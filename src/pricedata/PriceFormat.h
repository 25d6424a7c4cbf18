#pragma once
// Price texts: the terminal reply ("R$ #,##0.00", grouped) and the products
// grid ("R$ 0.00", not grouped), both with the given locale's separators.
// Prices are whole ten-thousandths; they are rounded to cents half away from
// zero without ever passing through floating point.

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace pricedata {

// "R$ " then the value with thousands grouping and two decimals: with pt_BR
// 12345000 gives "R$ 1.234,50".
QString formatPriceReply(qint64 tenThousandths, const QLocale &locale);

// "R$ " then the value with two decimals and no grouping: with pt_BR 12345000
// gives "R$ 1234,50".
QString formatPriceGrid(qint64 tenThousandths, const QLocale &locale);

} // namespace pricedata
