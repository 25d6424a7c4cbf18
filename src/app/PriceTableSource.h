#pragma once
// The current price table as the bar-code reply reads it, with prices as
// "R$ #,##0.00" in the locale's separators. Made around the table for each
// scan: it copies no part of it.

#include "pricedata/PriceTable.h"
#include "terminal/PriceSource.h"

#include <QLocale>

namespace app {

class PriceTableSource final : public terminal::PriceSource {
public:
    explicit PriceTableSource(const pricedata::PriceTable &table,
                              const QLocale &locale = QLocale());

    std::optional<Product> find(QStringView code) const override;

private:
    const pricedata::PriceTable &table_;
    const QLocale locale_;
};

} // namespace app
