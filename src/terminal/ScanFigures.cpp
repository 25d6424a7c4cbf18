#include "ScanFigures.h"

namespace terminal {

namespace {

constexpr qint64 MinuteMs = 60 * 1000;

} // namespace

ScanFigures::ScanFigures(std::function<QDateTime()> now)
    : now_(std::move(now)) {}

void ScanFigures::record(int32_t terminal, bool found) {
    catchUp();
    recent_.push_back({now_().toMSecsSinceEpoch(), found});
    if (found)
        ++recentFound_;
    ++today_[terminal];
}

void ScanFigures::catchUp() const {
    const QDateTime now = now_();
    const qint64 since = now.toMSecsSinceEpoch() - MinuteMs;
    while (!recent_.empty() && recent_.front().at <= since) {
        if (recent_.front().found)
            --recentFound_;
        recent_.pop_front();
    }
    if (now.date() != day_) {
        day_ = now.date();
        today_.clear();
    }
}

int ScanFigures::scansLastMinute() const {
    catchUp();
    return static_cast<int>(recent_.size());
}

int ScanFigures::foundLastMinute() const {
    catchUp();
    return recentFound_;
}

qint64 ScanFigures::scansToday(int32_t terminal) const {
    catchUp();
    return today_.value(terminal);
}

QString ScanFigures::ageText(qint64 seconds) {
    seconds = std::max<qint64>(seconds, 0);
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString ScanFigures::statusLine(const QDateTime &loadedAt, qsizetype rows) const {
    const int scans = scansLastMinute();
    const QString share = scans > 0 ? QStringLiteral("%1%").arg(foundLastMinute() * 100 / scans)
                                    : QStringLiteral("-");
    const QString table = loadedAt.isValid() ? QStringLiteral("%1 rows, loaded %2 ago")
                                                   .arg(rows)
                                                   .arg(ageText(loadedAt.secsTo(now_())))
                                             : QStringLiteral("not loaded");
    return QStringLiteral("Scans in the last minute: %1  |  found: %2  |  price table: %3")
        .arg(scans)
        .arg(share, table);
}

} // namespace terminal
