#include "CardGrid.h"

namespace admin {

CardGrid::CardGrid(QWidget *parent)
    : StringGrid({QStringLiteral("CardCode"), QStringLiteral("Client"), QStringLiteral("Bonus")}, 5,
                 true, parent) {
    setObjectName(QStringLiteral("StringGrid2"));
}

} // namespace admin
