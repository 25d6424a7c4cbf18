/*
 * Feeds received-log lines into a text box, one joined append per batch, capped at MaxLines
 * blocks.
 */
#include "MemoRecvLog.h"

#include <QPlainTextEdit>

namespace terminal {

MemoRecvLog::MemoRecvLog(QPlainTextEdit &memo)
    : memo_(memo) {
    memo_.setMaximumBlockCount(MaxLines);
}

void MemoRecvLog::appendLines(const QStringList &lines) {
    memo_.appendPlainText(lines.join(u'\n'));
}

} // namespace terminal
