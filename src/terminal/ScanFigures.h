#pragma once
// The live figures of the scans answered: how many in the last minute and the
// share of them found, and each terminal's scans today; and the status line
// that shows them beside the price table's age and size.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <functional>

namespace terminal {

class ScanFigures {
public:
    // The local time now; the current time unless a test sets it.
    explicit ScanFigures(std::function<QDateTime()> now = &QDateTime::currentDateTime);

    // One scan answered by `terminal`, found in the price table or not.
    void record(int32_t terminal, bool found);

    // Scans of the last 60 s, and the found ones among them.
    int scansLastMinute() const;
    int foundLastMinute() const;
    // The terminal's scans since local midnight.
    qint64 scansToday(int32_t terminal) const;

    // "Scans in the last minute: 12 | found: 75% | price table: 3000 rows,
    // loaded 2 min ago"; `loadedAt` is invalid when no table is loaded.
    QString statusLine(const QDateTime &loadedAt, qsizetype rows) const;

    // A span of time as the status line says it: "45 s", "2 min", "3 h 05 min".
    static QString ageText(qint64 seconds);

private:
    struct Scan {
        qint64 at; // milliseconds since the epoch
        bool found;
    };
    // Drops the scans older than a minute and the counts of a past day.
    void catchUp() const;

    std::function<QDateTime()> now_;
    mutable std::deque<Scan> recent_;
    mutable int recentFound_ = 0;
    mutable QDate day_;
    mutable QHash<int32_t, qint64> today_;
};

} // namespace terminal
