#pragma once
// A box's maximum length as a limit on typing only: the operator cannot make
// the text longer than the maximum, while a longer text that the program puts
// in (a received record's) is shown whole, can be shortened, and is never cut.

#include <QValidator>

class QLineEdit;

namespace admin {

class TypingLimit : public QValidator {
    Q_OBJECT
public:
    // Becomes `box`'s validator.
    TypingLimit(QLineEdit *box, int maximum);

    int maximum() const { return maximum_; }

    // The limit of a box, or 0 when it has none.
    static int of(const QLineEdit *box);
    // Puts a text the program chose into a box, whole whatever its limit,
    // and shows it from its start.
    static void showWhole(QLineEdit *box, const QString &text);

    State validate(QString &input, int &position) const override;

private:
    int maximum_;
    qsizetype shown_ = 0; // length of the box's text as last accepted
};

} // namespace admin
