#pragma once
// What the products grid shows of the price table: one row per table row, in
// order, with the bar code, the description and the price as "R$ 0.00" (the
// locale's decimal separator, no grouping).

#include "pricedata/PriceTable.h"

#include <QLocale>
#include <QString>
#include <vector>

namespace pricedata {

struct ProductGridRow {
    QString barcode;
    QString description;
    QString price;
};

// Column widths of the grid, in pixels.
inline constexpr int ProductGridWidths[3] = {100, 150, 60};

// The rows to append to the grid after its title row. A closed table raises
// util::Error.
std::vector<ProductGridRow> PreencheGradeProdutos(const PriceTable &table,
                                                  const QLocale &locale = QLocale());

} // namespace pricedata
