/*
 * Keeps the newest received-log lines in a fixed-size ring and serves them as a flat list model.
 * Each append first announces and removes the oldest rows the batch would push out, then inserts
 * the batch at the end, so views see a removal at row 0 followed by an insertion. Row r lives at
 * ring slot (head_ + r) modulo the capacity.
 */
#include "ReceivedLogModel.h"

#include <algorithm>

namespace terminal {

// A capacity below 1 becomes 1, so the modulo in every slot lookup never divides by zero.
ReceivedLogModel::ReceivedLogModel(int maxLines, QObject *parent)
    : QAbstractListModel(parent)
    , ring_(static_cast<std::size_t>(std::max(1, maxLines))) {}

void ReceivedLogModel::appendLines(const QStringList &lines) {
    if (lines.isEmpty())
        return;
    // Of more lines than the log keeps, only the last ones count.
    const int taken = static_cast<int>(std::min<qsizetype>(lines.size(), maxLines()));
    const qsizetype first = lines.size() - taken;

    // The dropped lines' places are taken by the new ones.
    if (const int dropped = rows_ + taken - maxLines(); dropped > 0) {
        // Example: capacity 5, 4 rows held, 3 new lines: dropped is 2, rows 0 and 1 go, head_
        // advances 2, then rows 2 to 4 are inserted.
        beginRemoveRows({}, 0, dropped - 1);
        head_ = (head_ + static_cast<std::size_t>(dropped)) % ring_.size();
        rows_ -= dropped;
        endRemoveRows();
    }
    beginInsertRows({}, rows_, rows_ + taken - 1);
    for (qsizetype i = first; i < lines.size(); ++i)
        ring_[(head_ + static_cast<std::size_t>(rows_++)) % ring_.size()] = lines[i];
    endInsertRows();
}

void ReceivedLogModel::clear() {
    beginResetModel();
    std::fill(ring_.begin(), ring_.end(), QString());
    head_ = 0;
    rows_ = 0;
    endResetModel();
}

QString ReceivedLogModel::line(int row) const {
    if (row < 0 || row >= rows_)
        return {};
    return ring_[(head_ + static_cast<std::size_t>(row)) % ring_.size()];
}

QStringList ReceivedLogModel::lines() const {
    QStringList all;
    all.reserve(rows_);
    for (int row = 0; row < rows_; ++row)
        all << line(row);
    return all;
}

int ReceivedLogModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant ReceivedLogModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return line(index.row());
}

Qt::ItemFlags ReceivedLogModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace terminal
