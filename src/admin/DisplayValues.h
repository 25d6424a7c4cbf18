#pragma once
// The display time of the instant text and the instant image, and the loop
// and pause of each picture of the image list: whole numbers from 0 to 65535,
// the range of a terminal's display time. A value outside it is refused, not
// cut to its low 16 bits.

#include "admin/RefusalTexts.h"

#include <QString>
#include <optional>

namespace admin {

inline constexpr int DisplayValueMax = 65535;

// The value of a typed text (blanks around it allowed), or none when it is
// not a whole number from 0 to DisplayValueMax.
std::optional<int> displayValue(const QString &text);

// The same, raising util::Error with one of `refusals` that names `field`
// (the caption the operator reads beside the box) and says what is wrong.
int requireDisplayValue(const QString &text, const QString &field, const RefusalTexts &refusals);

} // namespace admin
