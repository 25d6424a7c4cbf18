#pragma once
// The card grid of the "Card" tab: the loyalty-card table the card replies
// read. A fixed title row ("CardCode", "Client", "Bonus") over four empty
// data rows at every start.

#include "admin/StringGrid.h"
#include "terminal/CardSource.h"

namespace admin {

class CardGrid : public StringGrid, public terminal::CardSource {
    Q_OBJECT
public:
    explicit CardGrid(QWidget *parent = nullptr);

    int rowCount() const override { return StringGrid::rowCount(); }
    QString cell(int row, int column) const override { return cellText(row, column); }
};

} // namespace admin
