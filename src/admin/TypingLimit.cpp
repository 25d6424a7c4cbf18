#include "TypingLimit.h"

#include <QLineEdit>
#include <algorithm>

namespace admin {

TypingLimit::TypingLimit(QLineEdit *box, int maximum)
    : QValidator(box)
    , maximum_(maximum)
    , shown_(box->text().size()) {
    box->setValidator(this);
    connect(box, &QLineEdit::textChanged, this,
            [this](const QString &text) { shown_ = text.size(); });
}

int TypingLimit::of(const QLineEdit *box) {
    const auto *limit = qobject_cast<const TypingLimit *>(box->validator());
    return limit ? limit->maximum() : 0;
}

void TypingLimit::showWhole(QLineEdit *box, const QString &text) {
    // Accepted before the box asks, so the box never counts it as rejected
    // input (after which it would stop undoing the operator's overlong edits).
    if (auto *limit = qobject_cast<TypingLimit *>(const_cast<QValidator *>(box->validator())))
        limit->shown_ = text.size();
    box->setText(text);
    box->setCursorPosition(0);
}

QValidator::State TypingLimit::validate(QString &input, int &) const {
    return input.size() <= std::max<qsizetype>(maximum_, shown_) ? Acceptable : Invalid;
}

} // namespace admin
