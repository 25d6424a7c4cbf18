#pragma once
// The rows of the not-found report behind the "Not found" tab's table: code,
// count, first and last time, last terminal, most frequent first. The
// columns' titles are English until the interface language sets them.

#include "admin/NotFoundReport.h"

#include <QAbstractTableModel>
#include <array>
#include <vector>

namespace admin {

class NotFoundModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Code, Count, First, Last, LastTerminal, ColumnCount };

    explicit NotFoundModel(QObject *parent = nullptr);

    // Takes the report's rows as they are now.
    void refresh(const NotFoundReport &report);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // A column's title (horizontal, display or edit role).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    std::vector<NotFoundReport::Entry> rows_;
    std::array<QString, ColumnCount> titles_;
};

} // namespace admin
