#pragma once
// The card table as the card reply reads it: row 0 holds the column titles,
// data rows follow; column 0 is the card code, 1 the client, 2 the bonus.
// The card grid of the main window provides it.

#include <QString>

namespace terminal {

class CardSource {
public:
    virtual ~CardSource() = default;
    virtual int rowCount() const = 0;
    virtual QString cell(int row, int column) const = 0;
};

} // namespace terminal
