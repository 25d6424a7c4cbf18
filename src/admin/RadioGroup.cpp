/*
 * Builds a box of radio buttons whose button-group ids equal their positions, so the checked id is
 * the chosen index and -1 when none is checked. The buttons are also kept in items_ for lookup by
 * index.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace admin {

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, int columns,
                       QWidget *parent)
    : QGroupBox(caption, parent)
    , group_(new QButtonGroup(this)) {
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setVerticalSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        // Fills row by row: with two columns, item 3 goes to row 1, column 1.
        layout->addWidget(button, i / columns, i % columns);
        items_ << button;
    }
}

QRadioButton *RadioGroup::item(int index) const {
    // Indexes out of range, including -1, give null, which itemText() and setItemText() treat as
    // no item.
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QString RadioGroup::itemText(int index) const {
    const QRadioButton *button = item(index);
    return button ? button->text() : QString();
}

void RadioGroup::setItemText(int index, const QString &text) {
    if (QRadioButton *button = item(index))
        button->setText(text);
}

int RadioGroup::itemIndex() const {
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    if (QRadioButton *button = item(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group never unticks its last ticked item by itself.
    group_->setExclusive(false);
    for (QRadioButton *button : items_)
        button->setChecked(false);
    // Exclusivity returns at once, so later clicks still untick the other items.
    group_->setExclusive(true);
}

} // namespace admin
