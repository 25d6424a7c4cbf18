/*
 * Parses display times and image loop and pause values, rejecting anything outside 0 to 65535.
 */
#include "DisplayValues.h"

#include "admin/Tc501Settings.h"
#include "util/Error.h"

namespace admin {

std::optional<int> displayValue(const QString &text) {
    const std::optional<int> value = parseInteger(text);
    // Both a non-number and an out-of-range number give none; e.g. "70000" and "abc" alike.
    if (!value || *value < 0 || *value > DisplayValueMax)
        return std::nullopt;
    return value;
}

// "abc" raises notInteger with the field and "abc". "70000" raises outOfRange with the field,
// "70000" and "65535".
int requireDisplayValue(const QString &text, const QString &field, const RefusalTexts &refusals) {
    const std::optional<int> value = parseInteger(text);
    if (!value)
        throw util::Error(refusals.notInteger.arg(field, text));
    if (*value < 0 || *value > DisplayValueMax)
        throw util::Error(refusals.outOfRange.arg(field, QString::number(*value),
                                                  QString::number(DisplayValueMax)));
    return *value;
}

} // namespace admin
