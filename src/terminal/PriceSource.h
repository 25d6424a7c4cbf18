#pragma once
// The branch's prices as the bar-code reply reads them. The program provides
// it over the current price table.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace terminal {

class PriceSource {
public:
    // What a terminal shows for a product: its description as windows-1252
    // bytes held by the source, and its price text.
    struct Product {
        QByteArrayView description;
        QString price;
    };

    virtual ~PriceSource() = default;
    // The first product whose bar code equals `code` exactly (whole value,
    // letter case significant); nothing when none does. Raises util::Error
    // when no prices can be answered at all (the table is closed).
    virtual std::optional<Product> find(QStringView code) const = 0;
};

} // namespace terminal
