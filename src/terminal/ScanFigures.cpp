/*
 * Counts answered scans in a sliding one-minute window and per terminal per local day, and formats
 * them for the status line and hover text. Every reader and record first passes the injected
 * clock's time to catchUp. The window and the day reset lazily, which is why the const readers
 * change mutable members.
 */
#include "ScanFigures.h"

namespace terminal {

namespace {

constexpr qint64 MinuteMs = 60 * 1000;

} // namespace

ScanFigures::ScanFigures(std::function<QDateTime()> now)
    : now_(std::move(now)) {}

void ScanFigures::record(int32_t terminal, bool found) {
    const QDateTime now = now_();
    catchUp(now);
    recent_.push_back({now.toMSecsSinceEpoch(), found});
    if (found)
        ++recentFound_;
    // A terminal not seen today is inserted at 0 by operator[] and then counted.
    ++today_[terminal];
}

void ScanFigures::catchUp(const QDateTime &now) const {
    const qint64 since = now.toMSecsSinceEpoch() - MinuteMs;
    // A scan exactly a minute old is dropped. With now at 120000 ms, since is 60000, so a scan at
    // 60000 goes and one at 60001 stays.
    while (!recent_.empty() && recent_.front().at <= since) {
        if (recent_.front().found)
            --recentFound_;
        recent_.pop_front();
    }
    // Any change of date clears every terminal's count, even a step back. The first call finds
    // day_ null and clears the empty hash.
    if (now.date() != day_) {
        day_ = now.date();
        today_.clear();
    }
}

int ScanFigures::scansLastMinute() const {
    catchUp(now_());
    return static_cast<int>(recent_.size());
}

int ScanFigures::foundLastMinute() const {
    catchUp(now_());
    return recentFound_;
}

qint64 ScanFigures::scansToday(int32_t terminal) const {
    catchUp(now_());
    // A terminal with no scans today gives 0.
    return today_.value(terminal);
}

QString ScanFigures::todayText(int32_t terminal) const {
    return texts_.scansToday.arg(scansToday(terminal));
}

QString ScanFigures::ageText(qint64 seconds) const {
    // A load time in the future gives a negative age, which shows as 0 s.
    seconds = std::max<qint64>(seconds, 0);
    if (seconds < 60)
        return texts_.seconds.arg(seconds);
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return texts_.minutes.arg(minutes);
    // For example, 11100 s is 185 min, which gives "3 h 05 min".
    return texts_.hours.arg(QString::number(minutes / 60),
                            QString::number(minutes % 60).rightJustified(2, QLatin1Char('0')));
}

QString ScanFigures::statusLine(const QDateTime &loadedAt, qsizetype rows) const {
    const int scans = scansLastMinute();
    // Integer division truncates, so 2 found of 3 shows 66%. With no scans the share is "-", which
    // avoids dividing by zero.
    const QString share = scans > 0 ? QStringLiteral("%1%").arg(foundLastMinute() * 100 / scans)
                                    : QStringLiteral("-");
    const QString table =
        loadedAt.isValid()
            ? texts_.tableRows.arg(QString::number(rows), ageText(loadedAt.secsTo(now_())))
            : texts_.tableNotLoaded;
    return texts_.line.arg(QString::number(scans), share, table);
}

} // namespace terminal
