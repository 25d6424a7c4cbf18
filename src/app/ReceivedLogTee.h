#pragma once
// The received log's sink that also copies every line into the daily log:
// the window's list gets the lines first, the daily log queues them without
// waiting for the disk.

#include "terminal/LogSink.h"

namespace app {

class DailyLog;

class ReceivedLogTee final : public terminal::LogSink {
public:
    // Either may be null: the lines then go to the other only.
    ReceivedLogTee(terminal::LogSink *list, DailyLog *daily);

    void appendLines(const QStringList &lines) override;

private:
    terminal::LogSink *list_;
    DailyLog *daily_;
};

} // namespace app
