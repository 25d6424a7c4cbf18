#pragma once
// The received log held in memory: the lines in order, at most a fixed number
// of them; each line past the limit drops the oldest, so a server that runs
// for months keeps a bounded log.

#include "terminal/LogSink.h"

#include <QStringList>
#include <deque>

namespace terminal {

class ReceivedLog final : public LogSink {
public:
    // The most lines the received log keeps, in memory or in the window.
    static constexpr int MaxLines = 100000;

    explicit ReceivedLog(int maxLines = MaxLines);

    void appendLine(const QString &line) override;
    void clear() { lines_.clear(); }

    int maxLines() const { return maxLines_; }
    int size() const { return static_cast<int>(lines_.size()); }
    QStringList lines() const;

private:
    int maxLines_;
    std::deque<QString> lines_;
};

} // namespace terminal
