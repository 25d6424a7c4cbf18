/*
 * Table model over a snapshot of the not-found report. refresh copies the report's entries inside
 * a model reset, and data formats one field of an entry for each column: code, count, first time,
 * last time and last terminal. The column titles are stored in titles_, start out in English, and
 * setHeaderData replaces them one section at a time.
 */
#include "NotFoundModel.h"

namespace admin {

namespace {

// Day first, two-digit year and minutes only, so seconds are not shown.
QString timeText(const QDateTime &time) {
    return time.toString(QStringLiteral("dd/MM/yy hh:mm"));
}

} // namespace

NotFoundModel::NotFoundModel(QObject *parent)
    : QAbstractTableModel(parent)
    , titles_{QStringLiteral("Code"), QStringLiteral("Scans"), QStringLiteral("First"),
              QStringLiteral("Last"), QStringLiteral("Terminal")} {}

void NotFoundModel::refresh(const NotFoundReport &report) {
    // A full reset fits here because the whole vector is replaced; views drop their selection and
    // current row.
    beginResetModel();
    rows_ = report.entries();
    endResetModel();
}

int NotFoundModel::rowCount(const QModelIndex &parent) const {
    // The table is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int NotFoundModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant NotFoundModel::data(const QModelIndex &index, int role) const {
    // Invalid or out-of-range indexes give an empty variant for every role.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto &e = rows_[static_cast<std::size_t>(index.row())];
    // Code keeps the default alignment, Count is right-aligned and the other columns are centred,
    // all vertically centred.
    if (role == Qt::TextAlignmentRole && index.column() != Code)
        return QVariant((index.column() == Count ? Qt::AlignRight : Qt::AlignHCenter) |
                        Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Code:
        return e.code;
    case Count:
        return QString::number(e.count);
    case First:
        return timeText(e.first);
    case Last:
        return timeText(e.last);
    case LastTerminal:
        return QString::number(e.lastTerminal);
    default:
        return {};
    }
}

QVariant NotFoundModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles_[std::size_t(section)];
}

bool NotFoundModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                  int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        section < 0 || section >= ColumnCount)
        return false;
    // headerDataChanged lets views repaint that one section with the new title.
    titles_[std::size_t(section)] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

} // namespace admin
