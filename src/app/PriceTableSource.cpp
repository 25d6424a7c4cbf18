/*
 * Answers a code lookup from the referenced price table. A negative row from find means not found;
 * otherwise the result is that row's description bytes and its price formatted with the stored
 * locale.
 */
#include "PriceTableSource.h"

#include "pricedata/PriceFormat.h"

namespace app {

PriceTableSource::PriceTableSource(const pricedata::PriceTable &table, const QLocale &locale)
    : table_(table)
    , locale_(locale) {}

std::optional<terminal::PriceSource::Product> PriceTableSource::find(QStringView code) const {
    const qsizetype row = table_.find(code);
    if (row < 0)
        return std::nullopt;
    return Product{table_.descriptionBytes(row),
                   pricedata::formatPriceReply(table_.price(row), locale_)};
}

} // namespace app
