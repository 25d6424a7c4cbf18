#pragma once
// The look and behaviour the window's text grids share: three columns whose
// titles sit in row 0, 18-pixel rows, cell lines, in-place editing, Tab moving
// between cells and columns the operator can drag wider. Row numbers are the
// grid's own: data rows are 1 to rowCount() - 1.

#include "pricedata/StringGridModel.h"

#include <QStringList>
#include <QTableView>

namespace pricedata {

class StringGrid : public QTableView {
    Q_OBJECT
public:
    // `titles` fill row 0; a fixed title row is coloured and can be neither
    // selected nor edited. `rows` counts the title row.
    StringGrid(const QStringList &titles, int rows, bool fixedTitleRow, QWidget *parent = nullptr);

    int rowCount() const { return model_.rowCount(); }
    // Adds empty rows at the bottom or drops the last ones.
    void setRowCount(int rows);

    // The text of a cell; empty for a cell never written.
    QString cellText(int row, int column) const { return model_.text(row, column); }
    void setCellText(int row, int column, const QString &text) {
        model_.setText(row, column, text);
    }

    // Row 0's texts (the language loader writes them).
    void setTitles(const QStringList &titles);

    StringGridModel &gridModel() { return model_; }

private:
    StringGridModel model_;
};

} // namespace pricedata
