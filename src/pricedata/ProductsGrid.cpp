/*
 * A three-column products grid whose model row 0 holds the titles BarCode, Product and Price. Each
 * fill appends a price table's rows to the model and then sets the fixed column widths.
 */
#include "ProductsGrid.h"

namespace pricedata {

namespace {

// Column widths, in pixels.
constexpr int Widths[StringGridModel::Columns] = {100, 150, 60};

} // namespace

// Starting with one row gives just the title row, and false leaves that row selectable and
// editable.
ProductsGrid::ProductsGrid(QWidget *parent)
    : StringGrid({QStringLiteral("BarCode"), QStringLiteral("Product"), QStringLiteral("Price")}, 1,
                 false, parent) {
    setObjectName(QStringLiteral("GridProdutos"));
}

void ProductsGrid::PreencheGradeProdutos(std::shared_ptr<const PriceTable> table,
                                         const QLocale &locale) {
    gridModel().appendTable(std::move(table), locale);
    for (int column = 0; column < StringGridModel::Columns; ++column)
        setColumnWidth(column, Widths[column]);
}

} // namespace pricedata
