#pragma once
// The not-found report: every scanned code answered "not found", how often,
// when first and last, and by which terminal last; kept across restarts in
// naoencontrados.txt and exported as CSV. Used from one thread.

#include "pricedata/PriceTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <set>
#include <vector>

namespace admin {

class NotFoundReport {
public:
    struct Entry {
        QString code;
        qint64 count = 0;
        QDateTime first; // local time, to the second
        QDateTime last;
        int32_t lastTerminal = 0;
    };

    static constexpr int DefaultCapacity = 10000;

    // At most `capacity` codes are kept: a new code beyond them drops the
    // least frequent one, the longest unseen among equals.
    explicit NotFoundReport(int capacity = DefaultCapacity);

    // naoencontrados.txt
    static QString fileName();
    // naoencontrados-AAAA-MM-DD.csv
    static QString dailyCsvName(QDate day);

    // One scan of `code` answered "not found" by `terminal` at `when`.
    void record(const QString &code, int32_t terminal, const QDateTime &when);
    // Removes the codes the table now finds; returns how many. A closed
    // table removes nothing.
    int dropFound(const pricedata::PriceTable &table);
    // Empties the list and the dropped count.
    void clear();

    // Most frequent first; among equals the most recently seen, then by code.
    std::vector<Entry> entries() const;
    qsizetype size() const { return codes_.size(); }
    int capacity() const { return capacity_; }
    // Codes dropped to keep within the capacity since the last clear().
    qint64 droppedCodes() const { return dropped_; }

    // The list as CSV: UTF-8 with a byte-order mark, ";" between fields, CR LF
    // line ends, a header line, the rows in entries() order; codes are always
    // quoted so that leading zeros stay.
    QByteArray toCsv() const;

    // The file's bytes and back: UTF-8, CR LF line ends, a title line
    // "naoencontrados;1", a line "descartados;N" with the dropped count, then
    // one line a code in entries() order:
    //   count;first;last;last terminal;code
    // with the times in ISO 8601 with their UTC offset and the code last, its
    // "%" and control characters as %XX. Parsing replaces the report's
    // contents, skips every line it cannot read (the title too), adds up a
    // code listed twice and keeps within capacity.
    QByteArray serialize() const;
    void parse(QByteArrayView bytes);

    // Writes the file whole or not at all; a failure raises util::Error.
    void save(const QString &path) const;
    // Reads the file; a missing one gives an empty report, an unreadable one
    // raises util::Error and leaves the report as it was.
    void load(const QString &path);

private:
    // Times in seconds since the epoch.
    struct Counts {
        qint64 count = 0;
        qint64 first = 0;
        qint64 last = 0;
        int32_t lastTerminal = 0;
    };
    // The order in which codes are dropped: least frequent, longest unseen,
    // then by code.
    struct DropKey {
        qint64 count;
        qint64 last;
        QString code;
        bool operator<(const DropKey &o) const {
            if (count != o.count)
                return count < o.count;
            if (last != o.last)
                return last < o.last;
            return code < o.code;
        }
    };

    // Adds to the code's counts, or lists it, without regard to capacity.
    void add(const QString &code, const Counts &counts);
    // Drops codes in drop order until at most `codes` are left.
    void trimTo(qsizetype codes);

    int capacity_;
    qint64 dropped_ = 0;
    QHash<QString, Counts> codes_;
    std::set<DropKey> dropOrder_;
};

// Writes the day's CSV of the report as logs/naoencontrados-AAAA-MM-DD.csv
// (whole or not at all; util::Error on failure) and deletes such CSVs of
// days before the last `daysKept`. Returns the file's path.
QString writeDailyNotFoundCsv(const NotFoundReport &report, const QString &logsFolder, QDate day,
                              int daysKept = 30);

} // namespace admin
