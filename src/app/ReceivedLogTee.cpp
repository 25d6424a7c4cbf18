/*
 * Forwards each batch whole to the list sink, then queues its lines one by one in the daily log,
 * skipping whichever target is null.
 */
#include "ReceivedLogTee.h"

#include "DailyLog.h"

namespace app {

ReceivedLogTee::ReceivedLogTee(terminal::LogSink *list, DailyLog *daily)
    : list_(list)
    , daily_(daily) {}

void ReceivedLogTee::appendLines(const QStringList &lines) {
    if (list_)
        list_->appendLines(lines);
    if (daily_)
        for (const QString &line : lines)
            daily_->received(line);
}

} // namespace app
