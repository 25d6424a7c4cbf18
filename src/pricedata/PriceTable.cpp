#include "PriceTable.h"

#include "util/Ansi.h"
#include "util/Error.h"

#include <QStringEncoder>
#include <cstring>
#include <limits>

namespace pricedata {

namespace {

std::size_t hashCode(QByteArrayView code) {
    return qHashBits(code.data(), static_cast<std::size_t>(code.size()), 0);
}

template <typename T> std::size_t bytesOf(const std::vector<T> &v) {
    return v.capacity() * sizeof(T);
}

template <typename T> void shrink(std::vector<T> &v) {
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
    if (index_.empty())
        return -1;
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = hashCode(code) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = index_[slot];
        if (entry == 0)
            return -1;
        if (barcodeBytes(entry - 1) == code)
            return entry - 1;
    }
}

void PriceTable::insertIndex(std::uint32_t row) {
    const QByteArrayView code = barcodeBytes(row);
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = hashCode(code) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = index_[slot];
        if (entry == 0) {
            index_[slot] = row + 1;
            return;
        }
        if (barcodeBytes(entry - 1) == code)
            return; // the first row with this code keeps answering
    }
}

void PriceTable::growIndex() {
    std::vector<std::uint32_t> old = std::move(index_);
    index_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    for (std::uint32_t entry : old)
        if (entry != 0)
            insertIndex(entry - 1);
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
    t_ = PriceTable();
    t_.open_ = true;
    t_.textStart_.push_back(0);
    tableNumbers_.clear();
    lastTable_ = -1;
}

void PriceTableBuilder::add(qint64 price, QByteArrayView description, QByteArrayView barcode,
                            QByteArrayView table) {
    const std::size_t row = t_.prices_.size();
    const std::size_t textBytes = static_cast<std::size_t>(barcode.size() + description.size());
    if (row >= std::numeric_limits<std::uint32_t>::max() - 1 ||
        barcode.size() > std::numeric_limits<std::uint16_t>::max() ||
        t_.arena_.size() + textBytes > std::numeric_limits<std::uint32_t>::max())
        throw util::Error(QStringLiteral("A tabela de preços é grande demais para a memória."));

    if (lastTable_ < 0 || t_.tables_[static_cast<std::size_t>(lastTable_)] != table) {
        const QByteArray key = table.toByteArray();
        auto it = tableNumbers_.constFind(key);
        if (it == tableNumbers_.constEnd()) {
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

    if ((row + 1) * 2 > t_.index_.size())
        t_.growIndex();
    t_.insertIndex(static_cast<std::uint32_t>(row));
}

PriceTable PriceTableBuilder::finish() {
    shrink(t_.prices_);
    shrink(t_.textStart_);
    shrink(t_.codeLength_);
    shrink(t_.tableOf_);
    shrink(t_.arena_);
    shrink(t_.tables_);
    PriceTable done = std::move(t_);
    reset();
    return done;
}

} // namespace pricedata
