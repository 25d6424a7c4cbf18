/*
 * Stores price rows in column vectors, with the texts in one byte arena, and finds rows by bar
 * code through an open-addressing index of 32-bit slots. PriceTableBuilder appends rows, numbering
 * each distinct table description once through tableNumbers_, with lastTable_ as a shortcut for
 * runs of the same one; finish trims spare capacity, builds the index and hands the table over,
 * leaving the builder reset. Lookups turn a QString code into windows-1252 bytes and probe
 * linearly from the hash's low bits, comparing texts only when the slot's tag bits match.
 */
#include "PriceTable.h"

#include "util/Ansi.h"
#include "util/Error.h"

#include <QStringEncoder>
#include <cstring>
#include <limits>

namespace pricedata {

namespace {

// Index slots: the row + 1 in the low bits (0 marks a free slot) and a few
// bits of the code's hash above them, so a probe compares texts only when
// those bits agree.
constexpr unsigned rowBits = 25;
constexpr std::uint32_t rowMask = (1u << rowBits) - 1;
// add refuses row >= maxRows, so row + 1 is at most 33554430: it fits the 25 row bits and is never
// 0.
constexpr std::size_t maxRows = rowMask - 1;

std::uint64_t hashCode(QByteArrayView code) {
    std::uint64_t h = 14695981039346656037ull; // FNV-1a, then a full mix
    for (char c : code) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::uint32_t tagOf(std::uint64_t hash) {
    // The hash's top 7 bits, placed in slot bits 25 to 31 above the row.
    return static_cast<std::uint32_t>(hash >> (64 - (32 - rowBits))) << rowBits;
}

template <typename T> std::size_t bytesOf(const std::vector<T> &v) {
    // Capacity, not size, so the count is of allocated bytes.
    return v.capacity() * sizeof(T);
}

// Gives back room left over by growth when it is more than an eighth of the
// contents (a reserve from a previous load's size usually leaves less).
template <typename T> void shrink(std::vector<T> &v) {
    // Example: 800 elements in a capacity of 1024 leave 224 spare, more than 100, so the vector
    // shrinks; a capacity of 850 is kept.
    if (v.capacity() - v.size() > v.size() / 8)
        v.shrink_to_fit();
}

} // namespace

QByteArrayView PriceTable::barcodeBytes(qsizetype row) const {
    const auto r = static_cast<std::size_t>(row);
    return QByteArrayView(arena_.data() + textStart_[r], codeLength_[r]);
}

QByteArrayView PriceTable::descriptionBytes(qsizetype row) const {
    const auto r = static_cast<std::size_t>(row);
    const std::uint32_t start = textStart_[r] + codeLength_[r];
    // The description ends where the next row's texts start, which is why textStart_ has the extra
    // entry.
    return QByteArrayView(arena_.data() + start, textStart_[r + 1] - start);
}

QByteArrayView PriceTable::tableBytes(qsizetype row) const {
    return tables_[tableOf_[static_cast<std::size_t>(row)]];
}

QString PriceTable::barcode(qsizetype row) const {
    return util::fromAnsi(barcodeBytes(row));
}

QString PriceTable::description(qsizetype row) const {
    return util::fromAnsi(descriptionBytes(row));
}

QString PriceTable::tableName(qsizetype row) const {
    return util::fromAnsi(tableBytes(row));
}

void PriceTable::requireOpen() const {
    if (!open_)
        throw util::Error(QStringLiteral(
            "A tabela de preços está fechada: os preços não foram carregados do banco de dados."));
}

qsizetype PriceTable::find(QByteArrayView ansiCode) const {
    requireOpen();
    return findBytes(ansiCode);
}

qsizetype PriceTable::find(QStringView code) const {
    requireOpen();
    char small[64];
    // Codes of up to 64 characters, all below 0x80, have the same bytes in windows-1252 and are
    // copied directly, skipping the encoder; any other character falls through to it.
    if (code.size() <= qsizetype(sizeof small)) {
        bool ascii = true;
        for (qsizetype i = 0; i < code.size() && ascii; ++i) {
            const char16_t c = code[i].unicode();
            ascii = c < 0x80;
            small[i] = static_cast<char>(c);
        }
        if (ascii)
            return findBytes(QByteArrayView(small, code.size()));
    }
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(code);
    if (encoder.hasError())
        return -1; // a character windows-1252 lacks matches no stored code
    return findBytes(bytes);
}

qsizetype PriceTable::findBytes(QByteArrayView code) const {
    // A closed table, or an open one with no rows, has no index.
    if (index_.empty())
        return -1;
    const std::uint64_t hash = hashCode(code);
    const std::uint32_t tag = tagOf(hash);
    const std::size_t mask = index_.size() - 1;
    // The loop ends because the index has at least twice as many slots as rows, so an empty slot
    // is always reached.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = index_[slot];
        if (entry == 0)
            return -1;
        const qsizetype row = (entry & rowMask) - 1;
        if ((entry & ~rowMask) == tag && barcodeBytes(row) == code)
            return row;
    }
}

void PriceTable::buildIndex() {
    const std::size_t rows = prices_.size();
    if (rows == 0)
        return;
    // The smallest power of two that is at least 1024 and at least twice the rows, so `mask`
    // works: 3000 rows give 8192.
    std::size_t capacity = 1024;
    while (capacity < rows * 2)
        capacity *= 2;
    index_.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    // Rows go in in database order, so the first row of a code keeps the slot.
    for (std::size_t r = 0; r < rows; ++r) {
        const QByteArrayView code = barcodeBytes(static_cast<qsizetype>(r));
        const std::uint64_t hash = hashCode(code);
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = index_[slot];
            if (entry == 0) {
                index_[slot] = tag | static_cast<std::uint32_t>(r + 1);
                break;
            }
            // A later row with the same code is left out of the index, so find returns the
            // earliest.
            if ((entry & ~rowMask) == tag && barcodeBytes((entry & rowMask) - 1) == code)
                break;
        }
    }
}

std::size_t PriceTable::textBytes() const {
    return arena_.size();
}

std::size_t PriceTable::memoryBytes() const {
    std::size_t total = sizeof(*this) + bytesOf(prices_) + bytesOf(textStart_) +
                        bytesOf(codeLength_) + bytesOf(tableOf_) + bytesOf(arena_) +
                        bytesOf(tables_) + bytesOf(index_);
    for (const QByteArray &t : tables_)
        total += static_cast<std::size_t>(t.capacity());
    return total;
}

PriceTableBuilder::PriceTableBuilder() {
    reset();
}

void PriceTableBuilder::reset() {
    // A fresh table marked open, with textStart_ holding the 0 where row 0's texts begin.
    t_ = PriceTable();
    t_.open_ = true;
    t_.textStart_.push_back(0);
    tableNumbers_.clear();
    lastTable_ = -1;
}

void PriceTableBuilder::reserve(std::size_t rows, std::size_t textBytes) {
    t_.prices_.reserve(rows);
    t_.textStart_.reserve(rows + 1);
    t_.codeLength_.reserve(rows);
    t_.tableOf_.reserve(rows);
    t_.arena_.reserve(textBytes);
}

void PriceTableBuilder::add(qint64 price, QByteArrayView description, QByteArrayView barcode,
                            QByteArrayView table) {
    const std::size_t row = t_.prices_.size();
    const std::size_t textBytes = static_cast<std::size_t>(barcode.size() + description.size());
    // Bar code lengths must fit codeLength_'s uint16_t and arena offsets textStart_'s uint32_t;
    // the check runs before anything is appended, so a refused row leaves the table unchanged.
    if (row >= maxRows || barcode.size() > std::numeric_limits<std::uint16_t>::max() ||
        t_.arena_.size() + textBytes > std::numeric_limits<std::uint32_t>::max())
        throw util::Error(QStringLiteral("A tabela de preços é grande demais para a memória."));

    // Consecutive rows usually share a table, so comparing with the last one avoids the copy and
    // the hash lookup.
    if (lastTable_ < 0 || t_.tables_[static_cast<std::size_t>(lastTable_)] != table) {
        const QByteArray key = table.toByteArray();
        auto it = tableNumbers_.constFind(key);
        if (it == tableNumbers_.constEnd()) {
            // Numbers 0 to 65535 fit the uint16_t; the 65537th distinct description raises the
            // error.
            if (t_.tables_.size() > std::numeric_limits<std::uint16_t>::max())
                throw util::Error(
                    QStringLiteral("A carga de preços trouxe tabelas de preços demais."));
            it = tableNumbers_.insert(key, static_cast<std::uint16_t>(t_.tables_.size()));
            t_.tables_.push_back(key);
        }
        lastTable_ = it.value();
    }

    t_.prices_.push_back(price);
    t_.codeLength_.push_back(static_cast<std::uint16_t>(barcode.size()));
    t_.tableOf_.push_back(static_cast<std::uint16_t>(lastTable_));
    t_.arena_.insert(t_.arena_.end(), barcode.begin(), barcode.end());
    t_.arena_.insert(t_.arena_.end(), description.begin(), description.end());
    t_.textStart_.push_back(static_cast<std::uint32_t>(t_.arena_.size()));
}

PriceTable PriceTableBuilder::finish() {
    shrink(t_.prices_);
    shrink(t_.textStart_);
    shrink(t_.codeLength_);
    shrink(t_.tableOf_);
    shrink(t_.arena_);
    shrink(t_.tables_);
    t_.buildIndex();
    // Moved out, then reset, so the same builder can build another table.
    PriceTable done = std::move(t_);
    reset();
    return done;
}

} // namespace pricedata
