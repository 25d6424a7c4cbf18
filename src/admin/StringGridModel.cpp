/*
 * Presents rows of three texts, where each entry in rows_ either points to a row of a shared price
 * table, read on demand, or to a slot of owned_ texts. A non-negative entry is a table row, and a
 * negative one encodes slot -1 - entry. Editing a table row first copies its texts into an owned
 * slot. Removing rows frees owned slots into freeOwned_ for reuse, and appendTable() detaches the
 * rows of any earlier table before taking the new one.
 */
#include "StringGridModel.h"

#include "pricedata/PriceFormat.h"

#include <QBrush>
#include <QColor>

namespace admin {

StringGridModel::StringGridModel(int rows, bool fixedTitleRow, QObject *parent)
    : QAbstractTableModel(parent)
    , fixedTitleRow_(fixedTitleRow) {
    // The starting rows, title row included, are empty owned rows.
    insertRows(0, rows);
}

int StringGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int StringGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : Columns;
}

QString StringGridModel::tableText(qsizetype tableRow, int column) const {
    switch (column) {
    case 0:
        return table_->barcode(tableRow);
    case 1:
        return table_->description(tableRow);
    default:
        // Column 2, like any other column past 1, formats the price with the locale the table was
        // appended with.
        return pricedata::formatPriceGrid(table_->price(tableRow), locale_);
    }
}

StringGridModel::Texts StringGridModel::tableTexts(qsizetype tableRow) const {
    return {tableText(tableRow, 0), tableText(tableRow, 1), tableText(tableRow, 2)};
}

QString StringGridModel::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= Columns)
        return {};
    const qint64 ref = rows_[std::size_t(row)];
    if (ref >= 0)
        return tableText(ref, column);
    // Entry -1 is slot 0, and entry -3 is slot 2.
    return owned_[std::size_t(-1 - ref)].at(std::size_t(column));
}

StringGridModel::Texts &StringGridModel::ownRow(int row) {
    qint64 &ref = rows_.at(std::size_t(row));
    // The first change to a table row copies all three of its texts into a slot, so the other two
    // columns keep showing the table's values.
    if (ref >= 0)
        ref = newOwnRow(tableTexts(ref));
    return owned_[std::size_t(-1 - ref)];
}

qint64 StringGridModel::newOwnRow(Texts texts) {
    std::size_t slot = owned_.size();
    // Reuses a freed slot before growing owned_, so the slots of live rows never move.
    if (!freeOwned_.empty()) {
        slot = freeOwned_.back();
        freeOwned_.pop_back();
        owned_[slot] = std::move(texts);
    } else {
        owned_.push_back(std::move(texts));
    }
    // Slot 0 gives -1 and slot 4 gives -5. The result is never zero or positive, so it cannot be
    // taken for a table row.
    return -1 - qint64(slot);
}

void StringGridModel::setText(int row, int column, const QString &text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= Columns)
        return;
    ownRow(row).at(std::size_t(column)) = text;
    const QModelIndex cell = index(row, column);
    // Both roles change, since display and edit read the same text.
    Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row(), index.column());
    // The fixed title row is drawn on a light yellow background.
    if (role == Qt::BackgroundRole && fixedTitleRow_ && index.row() == 0)
        return QBrush(QColor(255, 255, 128));
    return {};
}

bool StringGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Checking the flags keeps the fixed title row from being edited through the model.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The title row is enabled only, so it is neither selectable nor editable.
    if (fixedTitleRow_ && index.row() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool StringGridModel::insertRows(int row, int count, const QModelIndex &parent) {
    // row may equal rowCount(), which appends at the end.
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    beginInsertRows({}, row, row + count - 1);
    std::vector<qint64> added;
    added.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        added.push_back(newOwnRow({}));
    // Inserting 2 rows at row 1 of 3 moves the old rows 1 and 2 to 3 and 4.
    rows_.insert(rows_.begin() + row, added.begin(), added.end());
    endInsertRows();
    return true;
}

void StringGridModel::appendRows(std::vector<GridRow> rows) {
    if (rows.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (GridRow &row : rows)
        rows_.push_back(newOwnRow(std::move(row)));
    endInsertRows();
}

bool StringGridModel::removeRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    for (int i = row; i < row + count; ++i)
        if (const qint64 ref = rows_[std::size_t(i)]; ref < 0) {
            // Clears the texts, so a freed slot holds no strings until it is reused.
            owned_[std::size_t(-1 - ref)] = {};
            freeOwned_.push_back(std::size_t(-1 - ref));
        }
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}

void StringGridModel::appendTable(std::shared_ptr<const pricedata::PriceTable> table,
                                  const QLocale &locale) {
    // Throws for a closed table before anything changes.
    table->requireOpen();
    // An empty table adds nothing and leaves the earlier table and locale in place.
    if (table->size() == 0)
        return;
    // Rows of an earlier table keep their texts.
    if (table_)
        for (int row = 0; row < rowCount(); ++row)
            ownRow(row);
    // The detaching above sends no change signal; the rows now owned show the same texts as
    // before.
    const int first = rowCount();
    beginInsertRows({}, first, first + int(table->size()) - 1);
    // Only one table is referenced at a time. Its rows 0 to size - 1 are appended after the rows
    // already present.
    table_ = std::move(table);
    // This one locale formats the prices of every row that refers to the table.
    locale_ = locale;
    for (qsizetype r = 0; r < table_->size(); ++r)
        rows_.push_back(r);
    endInsertRows();
}

} // namespace admin
