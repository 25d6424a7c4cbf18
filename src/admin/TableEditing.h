#pragma once
// The editing rules the three local tables share: which table a button
// belongs to, Add, Delete and the restore of a table from its file.

#include "admin/StringGridModel.h"
#include "admin/TableFile.h"

#include <QStringView>
#include <optional>
#include <vector>

namespace admin {

enum class LocalTable { Products, Card, Images };

// GridOfButton's rule: the button's name starts with "btnprod", "btncard" or
// "btnimg", letter case ignored.
std::optional<LocalTable> tableOfButton(QStringView buttonName);

// The file a table is saved to and restored from, in the program's folder.
QString tableFileName(LocalTable table);

// The rows a table has at start, title row included.
int startRowCount(LocalTable table);

// A table's column titles in row 0, before a language file names them.
GridRow tableTitles(LocalTable table);

// The loop and pause of a new picture row.
inline const QString NewImageLoop = QStringLiteral("0");
inline const QString NewImagePause = QStringLiteral("3");

// Add: one row at the bottom (a picture row gets loop "0" and pause "3");
// returns the new row.
int addGridRow(StringGridModel &grid, bool imageRow);

// Delete of `row`: row 0 (or a row that is not there) stays; the last data
// row is emptied, never removed (a picture row then gets "0" and "3" again);
// any other row is removed and the rows below move up. Returns the row that
// is current afterwards.
int deleteGridRow(StringGridModel &grid, int row, bool imageRow);

// Replaces the data rows with `rows`, keeping row 0; the grid keeps at least
// `minRows` rows.
void replaceDataRows(StringGridModel &grid, const std::vector<GridRow> &rows, int minRows);

// Reload: the data rows of the table's file in `folder` replace the grid's
// (a card table keeps one data row at least). Raises util::Error when the
// file cannot be read.
void restoreTable(StringGridModel &grid, LocalTable table, const QString &folder);

} // namespace admin
