#pragma once
// The received log held in memory for tests and benches: the lines in order,
// at most a fixed number of them; each line past the limit drops the oldest.

#include "terminal/LogSink.h"

#include <QStringList>
#include <deque>

namespace testing_support {

class ReceivedLog final : public terminal::LogSink {
public:
    explicit ReceivedLog(int maxLines = MaxLines);

    using LogSink::appendLine;
    void appendLines(const QStringList &lines) override;
    // How many appends the log took.
    int appends() const { return appends_; }
    void clear() { lines_.clear(); }

    int maxLines() const { return maxLines_; }
    int size() const { return static_cast<int>(lines_.size()); }
    QStringList lines() const;

private:
    int maxLines_;
    int appends_ = 0;
    std::deque<QString> lines_;
};

} // namespace testing_support
