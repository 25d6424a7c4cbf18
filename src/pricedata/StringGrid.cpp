#include "StringGrid.h"

#include <QHeaderView>

namespace pricedata {

StringGrid::StringGrid(const QStringList &titles, int rows, bool fixedTitleRow, QWidget *parent)
    : QTableWidget(rows, int(titles.size()), parent)
    , fixedTitleRow_(fixedTitleRow) {
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row 0 carries the titles; the header is only the strip the operator
    // drags to size the columns.
    setHorizontalHeaderLabels(QStringList(titles.size(), QString()));
    horizontalHeader()->setFixedHeight(6);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(30);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    setShowGrid(true);
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTitles(titles);
}

QString StringGrid::cellText(int row, int column) const {
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void StringGrid::setCellText(int row, int column, const QString &text) {
    if (QTableWidgetItem *it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

void StringGrid::setTitles(const QStringList &titles) {
    for (int column = 0; column < columnCount() && column < titles.size(); ++column) {
        setCellText(0, column, titles.at(column));
        if (fixedTitleRow_) {
            QTableWidgetItem *it = item(0, column);
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(QColor(255, 255, 128));
        }
    }
}

} // namespace pricedata
