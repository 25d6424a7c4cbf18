#include "ReceivedLog.h"

#include <algorithm>

namespace testing_support {

ReceivedLog::ReceivedLog(int maxLines)
    : maxLines_(std::max(1, maxLines)) {}

void ReceivedLog::appendLines(const QStringList &lines) {
    ++appends_;
    for (const QString &line : lines) {
        if (size() >= maxLines_)
            lines_.pop_front();
        lines_.push_back(line);
    }
}

QStringList ReceivedLog::lines() const {
    return QStringList(lines_.begin(), lines_.end());
}

} // namespace testing_support
