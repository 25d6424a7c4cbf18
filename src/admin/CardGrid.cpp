#include "CardGrid.h"

#include "admin/TableEditing.h"

namespace admin {

CardGrid::CardGrid(QWidget *parent)
    : StringGrid(tableTitles(LocalTable::Card), startRowCount(LocalTable::Card), true, parent) {
    setObjectName(QStringLiteral("StringGrid2"));
    // Wide enough to read a card, a client's name and a bonus at once.
    setColumnWidth(0, 100);
    setColumnWidth(1, 200);
    setColumnWidth(2, 100);
}

} // namespace admin
