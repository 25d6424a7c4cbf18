#pragma once
// The in-memory price table of the current branch: one row per price, in the
// order the database returned them, with an exact index on the bar code. Texts
// are kept as their windows-1252 bytes in one arena; a table description is
// kept once however many rows share it. A table is immutable once built; a
// "closed" table (after a failed load) raises util::Error on every lookup.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pricedata {

class PriceTableBuilder;

class PriceTable {
public:
    // The closed table: no rows, every lookup raises util::Error.
    PriceTable() = default;

    static PriceTable closed() { return {}; }
    bool isOpen() const { return open_; }
    // Raises the closed table's util::Error.
    void requireOpen() const;

    // Number of rows (0 when closed).
    qsizetype size() const { return static_cast<qsizetype>(prices_.size()); }

    // The row whose bar code equals `code` exactly (whole value, letter case
    // significant); the first row in database order when several match; -1
    // when none. Raises util::Error when the table is closed.
    qsizetype find(QByteArrayView ansiCode) const;
    qsizetype find(QStringView code) const;

    // Row accessors; `row` must be in 0..size()-1.
    qint64 price(qsizetype row) const { return prices_[static_cast<std::size_t>(row)]; }
    QByteArrayView barcodeBytes(qsizetype row) const;
    QByteArrayView descriptionBytes(qsizetype row) const;
    QByteArrayView tableBytes(qsizetype row) const; // COD_DESCR_TAB
    QString barcode(qsizetype row) const;
    QString description(qsizetype row) const;
    QString tableName(qsizetype row) const;

    // Bytes held by the rows, the texts and the index.
    std::size_t memoryBytes() const;
    // Bytes of bar code and description text.
    std::size_t textBytes() const;

    using Builder = PriceTableBuilder;

private:
    friend class PriceTableBuilder;
    void buildIndex();
    qsizetype findBytes(QByteArrayView code) const;

    bool open_ = false;
    // Per row: price, start of its texts in the arena (bar code then
    // description; the description ends where the next row's texts begin, so
    // textStart_ holds one more entry than there are rows), bar code length and
    // table description number.
    std::vector<qint64> prices_;
    std::vector<std::uint32_t> textStart_;
    std::vector<std::uint16_t> codeLength_;
    std::vector<std::uint16_t> tableOf_;
    std::vector<char> arena_;
    std::vector<QByteArray> tables_;
    // Open addressing over the bar codes, built once the rows are in.
    std::vector<std::uint32_t> index_;
};

// Builds a table row by row; texts are windows-1252 bytes.
class PriceTableBuilder {
public:
    PriceTableBuilder();
    // Room for the rows expected (a previous load's size), so the buffers need
    // not grow, and be copied, while rows arrive.
    void reserve(std::size_t rows, std::size_t textBytes);
    void add(qint64 price, QByteArrayView description, QByteArrayView barcode,
             QByteArrayView table);
    qsizetype size() const { return t_.size(); }
    // The finished, open table; the builder starts over empty.
    PriceTable finish();

private:
    void reset();
    PriceTable t_;
    QHash<QByteArray, std::uint16_t> tableNumbers_;
    int lastTable_ = -1;
};

} // namespace pricedata
