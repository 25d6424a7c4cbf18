#include "MemoRecvLog.h"

#include <QPlainTextEdit>

namespace terminal {

MemoRecvLog::MemoRecvLog(QPlainTextEdit &memo)
    : memo_(memo) {
    memo_.setMaximumBlockCount(MaxLines);
}

void MemoRecvLog::appendLine(const QString &line) {
    memo_.appendPlainText(line);
}

void MemoRecvLog::clear() {
    memo_.clear();
}

} // namespace terminal
