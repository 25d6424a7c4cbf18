#pragma once
// The look and behaviour the window's text grids share: three columns whose
// titles sit in row 0, 18-pixel rows, cell lines, in-place editing, Tab moving
// between cells and columns the operator can drag wider. Row numbers are the
// grid's own: data rows are 1 to rowCount() - 1.

#include <QStringList>
#include <QTableWidget>

namespace pricedata {

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    // `titles` fill row 0; a fixed title row is coloured and cannot be
    // selected or edited. `rows` counts the title row.
    StringGrid(const QStringList &titles, int rows, bool fixedTitleRow, QWidget *parent = nullptr);

    // The text of a cell; empty for a cell never written.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);

    // Row 0's texts (the language loader writes them).
    void setTitles(const QStringList &titles);

private:
    bool fixedTitleRow_;
};

} // namespace pricedata
