#pragma once
// The look and behaviour the window's text grids share: three columns whose
// titles sit in row 0, 18-pixel rows, cell lines, in-place editing, Tab moving
// between cells, texts clipped at the cell's edge, and columns the operator
// drags wider by the lines between the titles. Row numbers are the grid's
// own: data rows are 1 to rowCount() - 1. The grid always has a current cell.

#include "admin/StringGridModel.h"

#include <QTableView>

namespace admin {

class StringGrid : public QTableView {
    Q_OBJECT
public:
    // `titles` fill row 0; a fixed title row is coloured and can be neither
    // selected nor edited. `rows` counts the title row.
    StringGrid(const GridRow &titles, int rows, bool fixedTitleRow, QWidget *parent = nullptr);

    int rowCount() const { return model_.rowCount(); }
    // Adds empty rows at the bottom or drops the last ones.
    void setRowCount(int rows);

    // The text of a cell; empty for a cell that is not there.
    QString cellText(int row, int column) const { return model_.text(row, column); }
    void setCellText(int row, int column, const QString &text) {
        model_.setText(row, column, text);
    }

    // Row 0's texts (the language loader writes them).
    void setTitles(const GridRow &titles);

    // The current cell; it is always one that is there.
    int row() const { return currentIndex().row(); }
    int col() const { return currentIndex().column(); }
    void setCurrentCell(int row, int column);

    StringGridModel &gridModel() { return model_; }
    const StringGridModel &gridModel() const { return model_; }

protected:
    bool viewportEvent(QEvent *event) override;

private:
    // The first row that can be current.
    int firstSelectableRow() const { return fixedTitleRow_ ? 1 : 0; }
    // Keeps a current cell after rows come and go.
    void keepCurrentCell();
    // The column whose right edge lies under `x` in row 0, or -1.
    int columnEdgeAt(const QPoint &pos) const;

    StringGridModel model_;
    bool fixedTitleRow_;
    int resizing_ = -1; // the column being dragged wider
    int resizeOrigin_ = 0;
};

} // namespace admin
