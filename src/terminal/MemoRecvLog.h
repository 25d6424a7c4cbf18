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

    using LogSink::appendLine;
    void appendLines(const QStringList &lines) override;

private:
    QPlainTextEdit &memo_;
};

} // namespace terminal
