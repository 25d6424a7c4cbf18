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
#include <utility>

namespace terminal {

// The words of the status line and of a terminal's hover text, English
// unless the window gives those of the interface language. %1 and %2 are
// the numbers, or the pieces the line is made of.
struct ScanTexts {
    QString line = QStringLiteral("Scans in the last minute: %1  |  found: %2  |  price table: %3");
    QString tableRows = QStringLiteral("%1 rows, loaded %2 ago");
    QString tableNotLoaded = QStringLiteral("not loaded");
    QString seconds = QStringLiteral("%1 s");
    QString minutes = QStringLiteral("%1 min");
    QString hours = QStringLiteral("%1 h %2 min");
    QString scansToday = QStringLiteral("Scans today: %1");

    bool operator==(const ScanTexts &) const = default;
};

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

    // The words the texts below are made of.
    void setTexts(ScanTexts texts) { texts_ = std::move(texts); }

    // "Scans in the last minute: 12 | found: 75% | price table: 3000 rows,
    // loaded 2 min ago"; `loadedAt` is invalid when no table is loaded.
    QString statusLine(const QDateTime &loadedAt, qsizetype rows) const;

    // A terminal's hover text: "Scans today: 40".
    QString todayText(int32_t terminal) const;

    // A span of time as the status line says it: "45 s", "2 min", "3 h 05 min".
    QString ageText(qint64 seconds) const;

private:
    struct Scan {
        qint64 at; // milliseconds since the epoch
        bool found;
    };
    // Drops the scans older than a minute before `now` and the counts of a
    // past day.
    void catchUp(const QDateTime &now) const;

    std::function<QDateTime()> now_;
    ScanTexts texts_;
    mutable std::deque<Scan> recent_;
    mutable int recentFound_ = 0;
    mutable QDate day_;
    mutable QHash<int32_t, qint64> today_;
};

} // namespace terminal
