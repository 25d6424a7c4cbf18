#pragma once
// The local tables' files (pricetab.txt, cardtab.txt, images.txt): one
// windows-1252 line per data row, each cell followed by "|", lines ending
// with CR LF, no title line, all-empty rows left out, nothing escaped.

#include "admin/StringGridModel.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace admin {

// SaveGridToFile: writes data rows 1 to rowCount() - 1 of the grid. The file
// is replaced whole or not at all; a failure raises util::Error naming it.
void SaveGridToFile(const QString &path, const StringGridModel &grid);

// The rows of a table file: the inverse of the save format. Lines may end
// with CR LF or LF alone and may lack their last "|"; empty lines are
// skipped; the fields beyond three of a line (a "|" typed in a cell) rejoin
// into the middle column.
std::vector<GridRow> parseTableFile(QByteArrayView bytes);

// Reads and parses a table file; a missing or unreadable file raises
// util::Error naming it.
std::vector<GridRow> readTableFile(const QString &path);

} // namespace admin
