#pragma once
// The rows of three texts behind the window's grids. Rows appended from a
// price table are read from that table, and their price formatted, only when
// shown; a row becomes a copy of its own once the operator edits it. A grid
// of a million products therefore costs little more than the table it shows,
// and fills at once.

#include "pricedata/PriceTable.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QString>
#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace admin {

// The three texts of one grid row.
using GridRow = std::array<QString, 3>;

class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Columns = 3;

    // `rows` empty rows; with `fixedTitleRow` row 0 can be neither selected
    // nor edited and is coloured as a fixed row.
    StringGridModel(int rows, bool fixedTitleRow, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // A cell that is not there reads as empty text, and a write to it is
    // ignored.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);

    // Appends rows of their own in one insertion.
    void appendRows(std::vector<GridRow> rows);

    // Appends one row per table row, in order: bar code, description and the
    // price as "R$ 0.00" in `locale`. The model shares the table, which no
    // one changes. A closed table raises util::Error and appends nothing.
    void appendTable(std::shared_ptr<const pricedata::PriceTable> table, const QLocale &locale);

private:
    using Texts = GridRow;
    // A row is a table row (>= 0) or one of owned_ (-1 - its index).
    QString tableText(qsizetype tableRow, int column) const;
    Texts tableTexts(qsizetype tableRow) const;
    Texts &ownRow(int row);
    // Stores texts of a row of its own, in the place of a removed row when
    // there is one; returns the row's reference.
    qint64 newOwnRow(Texts texts);

    bool fixedTitleRow_;
    // A deque: deleting a row near either end moves only the rows on that side.
    std::deque<qint64> rows_;
    std::vector<Texts> owned_;
    std::vector<std::size_t> freeOwned_; // places of removed rows in owned_
    std::shared_ptr<const pricedata::PriceTable> table_;
    QLocale locale_;
};

} // namespace admin
