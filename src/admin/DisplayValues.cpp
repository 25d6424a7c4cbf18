#include "DisplayValues.h"

#include "admin/Tc501Settings.h"
#include "util/Error.h"

namespace admin {

std::optional<int> displayValue(const QString &text) {
    const std::optional<int> value = parseInteger(text);
    if (!value || *value < 0 || *value > DisplayValueMax)
        return std::nullopt;
    return value;
}

int requireDisplayValue(const QString &text, const QString &field) {
    const std::optional<int> value = parseInteger(text);
    if (!value)
        throw util::Error(
            QStringLiteral("%1: '%2' is not a valid integer value.").arg(field, text));
    if (*value < 0 || *value > DisplayValueMax)
        throw util::Error(QStringLiteral("%1: %2 is out of range; give a whole number from 0 "
                                         "to %3.")
                              .arg(field)
                              .arg(*value)
                              .arg(DisplayValueMax));
    return *value;
}

} // namespace admin
