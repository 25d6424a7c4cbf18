#include "ProductsGrid.h"

#include "pricedata/ProductGrid.h"

namespace pricedata {

ProductsGrid::ProductsGrid(QWidget *parent)
    : StringGrid({QStringLiteral("BarCode"), QStringLiteral("Product"), QStringLiteral("Price")}, 1,
                 false, parent) {
    setObjectName(QStringLiteral("GridProdutos"));
}

void ProductsGrid::PreencheGradeProdutos(const PriceTable &table, const QLocale &locale) {
    const std::vector<ProductGridRow> rows = pricedata::PreencheGradeProdutos(table, locale);
    for (int column = 0; column < 3; ++column)
        setColumnWidth(column, ProductGridWidths[column]);
    setUpdatesEnabled(false);
    int row = rowCount();
    setRowCount(row + int(rows.size()));
    for (const ProductGridRow &r : rows) {
        setItem(row, 0, new QTableWidgetItem(r.barcode));
        setItem(row, 1, new QTableWidgetItem(r.description));
        setItem(row, 2, new QTableWidgetItem(r.price));
        ++row;
    }
    setUpdatesEnabled(true);
}

} // namespace pricedata
