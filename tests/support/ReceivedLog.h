#pragma once
// The received log's lines as a window shows them: the rows of the model
// behind its list MemoRecv, oldest first.

#include <QAbstractItemModel>
#include <QStringList>

namespace testing_support {

QStringList receivedLines(const QAbstractItemModel &log);

} // namespace testing_support
