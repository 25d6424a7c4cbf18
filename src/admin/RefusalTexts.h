#pragma once
// The texts that refuse a typed number, in the interface language. %1 names
// the box (or the image list's row and column) and %2 is what was typed.

#include <QString>

namespace admin {

struct RefusalTexts {
    // A value that goes into one byte of a configuration record.
    QString notByte;
    // A display time, loop or pause that is not a whole number ...
    QString notInteger;
    // ... or lies outside its range; %3 is the largest value.
    QString outOfRange;
    // A row of the image list, %1, and its column's title, %2.
    QString imageRow;
};

} // namespace admin
