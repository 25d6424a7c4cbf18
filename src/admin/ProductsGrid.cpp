#include "ProductsGrid.h"

#include "admin/TableEditing.h"
#include "pricedata/PriceFormat.h"

#include <QFontMetrics>

namespace admin {

namespace {

// Column widths, in pixels.
constexpr int Widths[StringGridModel::Columns] = {100, 150, 60};
// Room beside a cell's text, in pixels.
constexpr int CellPadding = 8;

} // namespace

ProductsGrid::ProductsGrid(QWidget *parent)
    : StringGrid(tableTitles(LocalTable::Products), startRowCount(LocalTable::Products), false,
                 parent) {
    setObjectName(QStringLiteral("GridProdutos"));
}

void ProductsGrid::PreencheGradeProdutos(std::shared_ptr<const pricedata::PriceTable> table,
                                         const QLocale &locale) {
    gridModel().appendTable(table, locale);
    for (int column = 0; column < StringGridModel::Columns; ++column)
        setColumnWidth(column, Widths[column]);
    // The price column shows every price whole: the longest price texts are
    // those of the highest and the lowest price, measured with every digit
    // as wide as the widest digit.
    qint64 highest = 0;
    qint64 lowest = 0;
    for (qsizetype row = 0; row < table->size(); ++row) {
        highest = std::max(highest, table->price(row));
        lowest = std::min(lowest, table->price(row));
    }
    const QFontMetrics metrics(font());
    QChar widestDigit = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(d);
    const auto width = [&](qint64 price) {
        QString text = pricedata::formatPriceGrid(price, locale);
        for (QChar &c : text)
            if (c.isDigit())
                c = widestDigit;
        return metrics.horizontalAdvance(text);
    };
    const int widest = std::max(width(highest), width(lowest));
    setColumnWidth(2, std::max(Widths[2], widest + CellPadding));
}

} // namespace admin
