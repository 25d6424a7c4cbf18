/*
 * Keeps the not-found codes in a hash of counts paired with a sorted set of drop keys, so the
 * least frequent, longest unseen code is always at the set's front. record() and parse() feed
 * add(), which keeps the hash and the set in step, and trimTo() evicts from the set's front while
 * counting what it drops. entries() reverses that order for display, and toCsv() and serialize()
 * both write rows in that order, which parse() reads back. save(), load() and
 * writeDailyNotFoundCsv() move these bytes to and from files.
 */
#include "NotFoundReport.h"

#include "util/AtomicFile.h"
#include "util/DatedFiles.h"
#include "util/Error.h"
#include "util/Lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace admin {

namespace {

const QByteArray FileTitle = QByteArrayLiteral("naoencontrados;1");
const QByteArray DroppedTag = QByteArrayLiteral("descartados");
const QString CsvPrefix = QStringLiteral("naoencontrados-");
const QString CsvSuffix = QStringLiteral(".csv");

// Converts to a fixed offset equal to the time's own UTC offset, so the ISO text states that
// offset.
QByteArray isoTime(const QDateTime &local) {
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate).toLatin1();
}

// UTF-8 with "%", control characters and DEL written as %XX, so that any
// code stays on its line.
QByteArray encodeCode(const QString &code) {
    // Works on the UTF-8 bytes, so multi-byte characters pass through unchanged, since all their
    // bytes are 0x80 or above. A tab becomes "%09" and "7%" becomes "7%25"; parse() undoes this
    // with percent decoding.
    QByteArray out;
    for (const char c : code.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '%') {
            out += '%';
            // Pads a single hex digit to two: byte 0x09 gives "9", padded to "09".
            out += QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

// Local time to the second, with no offset and no "T", unlike the file's ISO times.
QByteArray csvTime(const QDateTime &local) {
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
}

// Doubles each quote inside and wraps the whole: ab"c becomes "ab""c".
QByteArray csvQuoted(const QString &text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

} // namespace

// At least one code is kept, so record()'s trimTo(capacity_ - 1) never asks for fewer than zero
// codes.
NotFoundReport::NotFoundReport(int capacity)
    : capacity_(std::max(capacity, 1)) {}

QString NotFoundReport::fileName() {
    return QStringLiteral("naoencontrados.txt");
}

QString NotFoundReport::dailyCsvName(QDate day) {
    return util::datedFileName(CsvPrefix, day, CsvSuffix);
}

// codes_ and dropOrder_ hold the same codes. Because the set is ordered by count and last time,
// any change to those fields must first remove the code's old key, or a stale key would stay
// behind.
void NotFoundReport::add(const QString &code, const Counts &counts) {
    auto it = codes_.find(code);
    if (it == codes_.end()) {
        codes_.insert(code, counts);
        dropOrder_.insert({counts.count, counts.last, code});
        return;
    }
    Counts &c = *it;
    dropOrder_.erase({c.count, c.last, code});
    c.count += counts.count;
    // first keeps the earlier time, so merging a parsed row never moves it later.
    c.first = std::min(c.first, counts.first);
    // Equal last times take the incoming terminal, so of two records in the same second, the one
    // added later wins.
    if (counts.last >= c.last) {
        c.last = counts.last;
        c.lastTerminal = counts.lastTerminal;
    }
    dropOrder_.insert({c.count, c.last, code});
}

void NotFoundReport::trimTo(qsizetype codes) {
    // When `codes` is already at least the size, nothing is dropped.
    while (codes_.size() > codes) {
        // The set's front is the smallest key: the lowest count, then the oldest last time, then
        // the smallest code.
        const auto least = dropOrder_.begin();
        codes_.remove(least->code);
        dropOrder_.erase(least);
        // Counted in droppedCodes() until clear().
        ++dropped_;
    }
}

void NotFoundReport::record(const QString &code, int32_t terminal, const QDateTime &when) {
    if (code.isEmpty())
        return;
    // A new code always enters, so the latest unknown codes are seen even
    // when the list is full of frequent ones.
    if (!codes_.contains(code))
        trimTo(capacity_ - 1);
    // Times are held as whole seconds, and fractions are lost.
    const qint64 seconds = when.toSecsSinceEpoch();
    // With capacity 3 and three codes listed, a fourth code first trims to 2 by dropping the front
    // key, then enters with count 1. That new code may itself be the next one dropped.
    add(code, {1, seconds, seconds, terminal});
}

// Walks the hash once and erases each code the table finds from both containers. The set key is
// built from the counts before the hash entry goes.
int NotFoundReport::dropFound(const pricedata::PriceTable &table) {
    if (!table.isOpen())
        return 0;
    int removed = 0;
    for (auto it = codes_.begin(); it != codes_.end();) {
        if (table.find(QStringView(it.key())) >= 0) {
            dropOrder_.erase({it->count, it->last, it.key()});
            // QHash::erase returns the next item, so the loop advances without skipping any.
            it = codes_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void NotFoundReport::clear() {
    codes_.clear();
    dropOrder_.clear();
    dropped_ = 0;
}

std::vector<NotFoundReport::Entry> NotFoundReport::entries() const {
    // Sorts pointers to the set's keys instead of copying them. The wanted order reverses the
    // set's order in count and time, but the code tie-break stays ascending.
    std::vector<const DropKey *> order;
    order.reserve(dropOrder_.size());
    for (const DropKey &key : dropOrder_)
        order.push_back(&key);
    std::sort(order.begin(), order.end(), [](const DropKey *a, const DropKey *b) {
        if (a->count != b->count)
            return a->count > b->count;
        if (a->last != b->last)
            return a->last > b->last;
        return a->code < b->code;
    });
    std::vector<Entry> list;
    list.reserve(order.size());
    for (const DropKey *key : order) {
        // A key lacks the first time and the terminal, so those come from the hash.
        const Counts c = codes_.value(key->code);
        list.push_back({key->code, c.count, QDateTime::fromSecsSinceEpoch(c.first),
                        QDateTime::fromSecsSinceEpoch(c.last), c.lastTerminal});
    }
    return list;
}

QByteArray NotFoundReport::toCsv() const {
    // The UTF-8 byte-order mark, followed by the header.
    QByteArray csv("\xEF\xBB\xBF");
    csv += QStringLiteral("Código;Leituras;Primeira vez;Última vez;Último terminal\r\n").toUtf8();
    for (const Entry &e : entries())
        csv += csvQuoted(e.code) + ';' + QByteArray::number(e.count) + ';' + csvTime(e.first) +
               ';' + csvTime(e.last) + ';' + QByteArray::number(e.lastTerminal) + "\r\n";
    return csv;
}

QByteArray NotFoundReport::serialize() const {
    // parse() recognises only the dropped line and the code lines, so the title line is skipped on
    // reading.
    QByteArray bytes =
        FileTitle + "\r\n" + DroppedTag + ';' + QByteArray::number(dropped_) + "\r\n";
    for (const Entry &e : entries())
        bytes += QByteArray::number(e.count) + ';' + isoTime(e.first) + ';' + isoTime(e.last) +
                 ';' + QByteArray::number(e.lastTerminal) + ';' + encodeCode(e.code) + "\r\n";
    return bytes;
}

// Clearing first sets dropped_ to zero. Trims made while parsing are counted from there, and the
// file's own dropped count is added at the end.
void NotFoundReport::parse(QByteArrayView bytes) {
    clear();
    qint64 dropped = 0;
    util::forEachLine(bytes, [&](QByteArrayView line) {
        // count;first;last;terminal;code, the code last so that it may hold ";".
        QByteArrayView fields[5];
        int n = 0;
        qsizetype from = 0;
        // Splits at no more than four semicolons, so the fifth field keeps the rest of the line:
        // "2;t1;t2;7;a;b" gives the code "a;b".
        for (qsizetype semicolon; n < 4 && (semicolon = line.indexOf(';', from)) >= 0;
             from = semicolon + 1)
            fields[n++] = line.sliced(from, semicolon - from);
        fields[n++] = line.sliced(from);
        bool ok = false;
        // The title line "naoencontrados;1" also has two fields but a different first one. It
        // falls through to the five-field check and is skipped.
        if (n == 2 && fields[0] == DroppedTag) {
            const qint64 value = fields[1].toLongLong(&ok);
            if (ok && value >= 0)
                dropped = value;
            return;
        }
        if (n != 5)
            return;
        Counts c;
        c.count = fields[0].toLongLong(&ok);
        // Counts of zero or below are skipped along with unreadable ones.
        if (!ok || c.count <= 0)
            return;
        const QDateTime first = QDateTime::fromString(QString::fromLatin1(fields[1]), Qt::ISODate);
        const QDateTime last = QDateTime::fromString(QString::fromLatin1(fields[2]), Qt::ISODate);
        c.lastTerminal = fields[3].toInt(&ok);
        if (!ok || !first.isValid() || !last.isValid())
            return;
        // first is clamped to no later than last, so a row with the two swapped still keeps first
        // <= last.
        c.first = std::min(first.toSecsSinceEpoch(), last.toSecsSinceEpoch());
        c.last = last.toSecsSinceEpoch();
        // Percent decoding reverses encodeCode(). A code that is empty after decoding is skipped,
        // just as record() skips one.
        const QString code =
            QString::fromUtf8(QByteArray::fromPercentEncoding(fields[4].toByteArray()));
        if (code.isEmpty())
            return;
        add(code, c);
        // A file of many more codes than the capacity still fits in memory.
        if (codes_.size() > 2 * qsizetype(capacity_))
            trimTo(capacity_);
    });
    // Final trim to capacity, after the bound of twice the capacity kept during parsing.
    trimTo(capacity_);
    // Adds the file's dropped count to the codes trimmed while parsing.
    dropped_ += dropped;
}

void NotFoundReport::save(const QString &path) const {
    util::writeFileAtomically(path, serialize());
}

void NotFoundReport::load(const QString &path) {
    // A missing file gives an empty report, not an error.
    if (!QFileInfo::exists(path)) {
        clear();
        return;
    }
    QFile file(path);
    // Throws before parse(), so on failure the report keeps its contents.
    if (!file.open(QIODevice::ReadOnly))
        throw util::Error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    parse(file.readAll());
}

QString writeDailyNotFoundCsv(const NotFoundReport &report, const QString &logsFolder, QDate day,
                              int daysKept) {
    // Creates the folder first, so the write also works into a new logs folder.
    QDir().mkpath(logsFolder);
    const QString path = QDir(logsFolder).filePath(NotFoundReport::dailyCsvName(day));
    util::writeFileAtomically(path, report.toCsv());
    // Pruning runs only after the write, since a failed write throws first.
    util::pruneDatedFiles(logsFolder, CsvPrefix, CsvSuffix, daysKept, day);
    return path;
}

} // namespace admin
