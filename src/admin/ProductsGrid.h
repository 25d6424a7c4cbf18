#pragma once
// The products grid of the "Products" tab: a display copy of the price table
// as loaded at start-up, under its title row. It never feeds the replies.

#include "admin/StringGrid.h"
#include "pricedata/PriceTable.h"

#include <QLocale>
#include <memory>

namespace admin {

class ProductsGrid : public StringGrid {
    Q_OBJECT
public:
    // One title row ("BarCode", "Product", "Price" until the language loader
    // writes its own).
    explicit ProductsGrid(QWidget *parent = nullptr);

    // Appends the table's rows after those present and sets the column
    // widths. The grid shares the table and reads it as rows are shown. A
    // closed table raises util::Error and leaves the grid as it was.
    void PreencheGradeProdutos(std::shared_ptr<const pricedata::PriceTable> table,
                               const QLocale &locale = QLocale());
};

} // namespace admin
