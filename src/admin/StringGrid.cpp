/*
 * Sets up a table view over its own StringGridModel and hides both headers, so the model's row 0
 * shows the titles. Column resizing is handled in viewportEvent(): a press near a column's right
 * edge in row 0 starts a drag that sets that column's width on each move until release. The
 * model's signals for rows inserted, removed or reset all call keepCurrentCell(), so a selectable
 * current cell is kept where one exists.
 */
#include "StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace admin {

namespace {

// How near a column's edge the pointer must be to drag it, in pixels.
constexpr int EdgeSlack = 3;

} // namespace

StringGrid::StringGrid(const GridRow &titles, int rows, bool fixedTitleRow, QWidget *parent)
    : QTableView(parent)
    , model_(rows, fixedTitleRow)
    , fixedTitleRow_(fixedTitleRow) {
    // model_ is a member, and setModel() does not take ownership of it.
    setModel(&model_);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row 0 carries the titles: the view has no title strip of its own.
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(30);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Mouse tracking delivers moves without a pressed button, so the split cursor can appear as
    // the pointer nears an edge.
    viewport()->setMouseTracking(true);
    setTitles(titles);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &StringGrid::keepCurrentCell);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &StringGrid::keepCurrentCell);
    connect(&model_, &QAbstractItemModel::modelReset, this, &StringGrid::keepCurrentCell);
    keepCurrentCell();
}

// Rows change only at the bottom: going from 5 rows to 3 removes rows 3 and 4.
void StringGrid::setRowCount(int rows) {
    const int now = model_.rowCount();
    if (rows > now)
        model_.insertRows(now, rows - now);
    else if (rows < now)
        model_.removeRows(rows, now - rows);
}

void StringGrid::setTitles(const GridRow &titles) {
    for (int column = 0; column < StringGridModel::Columns; ++column)
        model_.setText(0, column, titles[std::size_t(column)]);
}

void StringGrid::setCurrentCell(int row, int column) {
    const QModelIndex index = model_.index(row, column);
    // A cell outside the grid, or in a fixed title row, is ignored and the current cell stays.
    if (index.isValid() && row >= firstSelectableRow())
        setCurrentIndex(index);
}

void StringGrid::keepCurrentCell() {
    // A current cell that is valid and selectable is left alone.
    if (currentIndex().isValid() && currentIndex().row() >= firstSelectableRow())
        return;
    // Takes the first selectable row, or the last row if the grid is shorter. With a fixed title
    // row as the only row, row is 0, which is below 1, so no cell is made current.
    const int row = std::min(firstSelectableRow(), model_.rowCount() - 1);
    if (row >= 0 && row >= firstSelectableRow())
        setCurrentIndex(model_.index(row, 0));
}

int StringGrid::columnEdgeAt(const QPoint &pos) const {
    // Only row 0, the title row, has draggable edges.
    if (rowAt(pos.y()) != 0)
        return -1;
    for (int column = 0; column < StringGridModel::Columns; ++column) {
        const int edge = columnViewportPosition(column) + columnWidth(column);
        // Matches within EdgeSlack pixels on either side: with a right edge at 100, x from 97 to
        // 103 matches. The first matching column wins.
        if (std::abs(pos.x() - edge) <= EdgeSlack)
            return column;
    }
    return -1;
}

bool StringGrid::viewportEvent(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int column = columnEdgeAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && column >= 0) {
            resizing_ = column;
            // The column's left edge, from which the dragged width is measured.
            resizeOrigin_ = columnViewportPosition(column);
            // Consuming the press stops the view from selecting or editing the title cell.
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (resizing_ >= 0) {
            // The width follows the pointer and is at least 1 pixel: a left edge at 100 and x at
            // 250 give 150.
            setColumnWidth(resizing_, std::max(1, pos.x() - resizeOrigin_));
            return true;
        }
        // Without a drag, the cursor shows whether a press here would start one.
        if (columnEdgeAt(pos) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (resizing_ >= 0) {
            resizing_ = -1;
            // The release that ends a drag is consumed, like its press.
            return true;
        }
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

} // namespace admin
