#pragma once
// A radio group: a captioned box of exclusive items chosen by index, -1 while
// no item is chosen, whose item texts can be replaced by position.

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace admin {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // The items are laid out in `columns` columns, filled row by row.
    RadioGroup(const QString &caption, const QStringList &items, int columns = 1,
               QWidget *parent = nullptr);

    int itemCount() const { return static_cast<int>(items_.size()); }
    QString itemText(int index) const;
    // An index outside the items changes nothing.
    void setItemText(int index, const QString &text);

    int itemIndex() const;
    // -1 (or any index outside the items) leaves no item chosen.
    void setItemIndex(int index);

    // The item's button, for clicking it; null outside the items.
    QRadioButton *item(int index) const;

private:
    QButtonGroup *group_;
    QList<QRadioButton *> items_;
};

} // namespace admin
