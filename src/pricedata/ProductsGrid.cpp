#include "ProductsGrid.h"

#include "pricedata/ProductGrid.h"

namespace pricedata {

ProductsGrid::ProductsGrid(QWidget *parent)
    : StringGrid({QStringLiteral("BarCode"), QStringLiteral("Product"), QStringLiteral("Price")}, 1,
                 false, parent) {
    setObjectName(QStringLiteral("GridProdutos"));
}

void ProductsGrid::PreencheGradeProdutos(const PriceTable &table, const QLocale &locale) {
    gridModel().appendTable(table, locale);
    for (int column = 0; column < StringGridModel::Columns; ++column)
        setColumnWidth(column, ProductGridWidths[column]);
}

} // namespace pricedata
