/*
 * Reads a log model's first column, row by row from row 0, as a list of strings.
 */
#include "ReceivedLog.h"

namespace testing_support {

QStringList receivedLines(const QAbstractItemModel &log) {
    QStringList lines;
    for (int row = 0; row < log.rowCount(); ++row)
        lines << log.index(row, 0).data().toString();
    return lines;
}

} // namespace testing_support
