/*
 * A QTableView that owns its StringGridModel and shows only that model. The constructor fixes rows
 * at 18 pixels, keeps the column header as a thin resize strip, and writes the titles into model
 * row 0. setRowCount grows or shrinks the model at its end.
 */
#include "StringGrid.h"

#include <QHeaderView>

namespace pricedata {

StringGrid::StringGrid(const QStringList &titles, int rows, bool fixedTitleRow, QWidget *parent)
    : QTableView(parent)
    , model_(rows, fixedTitleRow) {
    setModel(&model_);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    // The vertical header is hidden, but its section size still sets every row's height; Fixed
    // stops the operator resizing rows.
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row 0 carries the titles; the header is only the strip the operator
    // drags to size the columns.
    horizontalHeader()->setFixedHeight(6);
    // A minimum of 1 lets a column be dragged down to one pixel; columns start 30 wide until
    // someone calls setColumnWidth.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(30);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Without stretching, the last column keeps its own width instead of filling the rest of the
    // view.
    horizontalHeader()->setStretchLastSection(false);
    setShowGrid(true);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Only the first three titles are written; a shorter list leaves the remaining title cells as
    // they were.
    setTitles(titles);
}

void StringGrid::setRowCount(int rows) {
    // With 3 rows, setRowCount(5) inserts 2 rows at index 3, and setRowCount(1) removes 2 rows
    // starting at index 1.
    const int now = model_.rowCount();
    if (rows > now)
        model_.insertRows(now, rows - now);
    else if (rows < now)
        model_.removeRows(rows, now - rows);
}

void StringGrid::setTitles(const QStringList &titles) {
    for (int column = 0; column < StringGridModel::Columns && column < titles.size(); ++column)
        model_.setText(0, column, titles.at(column));
}

} // namespace pricedata
