/*
 * Builds one grid row per price-table row, in table order, with bar code, description and the
 * price formatted for `locale`.
 */
#include "ProductGrid.h"

#include "pricedata/PriceFormat.h"

namespace pricedata {

std::vector<ProductGridRow> PreencheGradeProdutos(const PriceTable &table, const QLocale &locale) {
    table.requireOpen();
    std::vector<ProductGridRow> rows;
    rows.reserve(static_cast<std::size_t>(table.size()));
    for (qsizetype r = 0; r < table.size(); ++r)
        rows.push_back(
            {table.barcode(r), table.description(r), formatPriceGrid(table.price(r), locale)});
    return rows;
}

} // namespace pricedata
