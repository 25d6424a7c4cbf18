/*
 * Carries out the editing rules shared by the three local grids: it maps a button name to its
 * table, gives each table's file name, title row and starting size, and performs Add, Delete and
 * Reload on a StringGridModel. Row 0 is the title row, and none of these functions removes it.
 * replaceDataRows creates a title row when the grid has none. restoreTable reads the table's file
 * from the given folder and passes its rows to replaceDataRows.
 */
#include "TableEditing.h"

#include <QDir>

namespace admin {

// The prefixes are tried in order and the first match wins, so "BtnCardX" gives Card; a name with
// none of the prefixes gives no table.
std::optional<LocalTable> tableOfButton(QStringView buttonName) {
    const auto startsWith = [&](QLatin1StringView prefix) {
        return buttonName.startsWith(prefix, Qt::CaseInsensitive);
    };
    if (startsWith(QLatin1StringView("btnprod")))
        return LocalTable::Products;
    if (startsWith(QLatin1StringView("btncard")))
        return LocalTable::Card;
    if (startsWith(QLatin1StringView("btnimg")))
        return LocalTable::Images;
    return std::nullopt;
}

// Images falls through to the return after the switch, so every path yields a name; a value
// outside the three also gets images.txt.
QString tableFileName(LocalTable table) {
    switch (table) {
    case LocalTable::Products:
        return QStringLiteral("pricetab.txt");
    case LocalTable::Card:
        return QStringLiteral("cardtab.txt");
    case LocalTable::Images:
        break;
    }
    return QStringLiteral("images.txt");
}

// A card grid starts with five rows, the title and four empty data rows; the other two start with
// the title row alone.
int startRowCount(LocalTable table) {
    return table == LocalTable::Card ? 5 : 1;
}

GridRow tableTitles(LocalTable table) {
    switch (table) {
    case LocalTable::Products:
        return {QStringLiteral("BarCode"), QStringLiteral("Product"), QStringLiteral("Price")};
    case LocalTable::Card:
        return {QStringLiteral("CardCode"), QStringLiteral("Client"), QStringLiteral("Bonus")};
    case LocalTable::Images:
        break;
    }
    return {QStringLiteral("Filename"), QStringLiteral("Loop"), QStringLiteral("Pause")};
}

// The file is read before replaceDataRows runs, so a read that throws leaves the grid untouched; a
// minimum of 2 rows keeps one card data row.
void restoreTable(StringGridModel &grid, LocalTable table, const QString &folder) {
    replaceDataRows(grid, readTableFile(QDir(folder).filePath(tableFileName(table))),
                    table == LocalTable::Card ? 2 : 1);
}

int addGridRow(StringGridModel &grid, bool imageRow) {
    const int row = grid.rowCount();
    grid.insertRows(row, 1);
    if (imageRow) {
        grid.setText(row, 1, NewImageLoop);
        grid.setText(row, 2, NewImagePause);
    }
    return row;
}

// Example with rows 0 to 5: deleting row 5 removes it and returns min(5, 4) = 4; deleting row 2
// returns 2, which now holds the former row 3.
int deleteGridRow(StringGridModel &grid, int row, bool imageRow) {
    if (row <= 0 || row >= grid.rowCount())
        return row;
    // Two rows means the title and one data row, so `row` is 1 here; it is blanked rather than
    // removed, and the grid keeps one editable data row.
    if (grid.rowCount() <= 2) {
        for (int column = 0; column < StringGridModel::Columns; ++column)
            grid.setText(1, column, QString());
        if (imageRow) {
            grid.setText(1, 1, NewImageLoop);
            grid.setText(1, 2, NewImagePause);
        }
        return row;
    }
    grid.removeRows(row, 1);
    return std::min(row, grid.rowCount() - 1);
}

// The steps run in this order: drop the data rows, create a title row if the grid had none, append
// after row 0, then pad with empty rows. Example: an empty grid, no rows and minRows 2 gives the
// title plus one empty row.
void replaceDataRows(StringGridModel &grid, const std::vector<GridRow> &rows, int minRows) {
    if (grid.rowCount() > 1)
        grid.removeRows(1, grid.rowCount() - 1);
    if (grid.rowCount() < 1)
        grid.insertRows(0, 1);
    grid.appendRows(rows);
    if (grid.rowCount() < minRows)
        grid.insertRows(grid.rowCount(), minRows - grid.rowCount());
}

} // namespace admin
