#pragma once
// The received log shown in the "Received" tab's text box MemoRecv: each line
// is appended at the end and the box keeps at most LogSink::MaxLines lines,
// dropping the oldest.

#include "terminal/LogSink.h"

class QPlainTextEdit;

namespace terminal {

class MemoRecvLog final : public LogSink {
public:
    explicit MemoRecvLog(QPlainTextEdit &memo);

    void appendLine(const QString &line) override;
    // Empties the log (BtnClearMemo).
    void clear();

private:
    QPlainTextEdit &memo_;
};

} // namespace terminal
