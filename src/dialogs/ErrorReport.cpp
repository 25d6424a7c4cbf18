/*
 * Turns exceptions from handler bodies into one error box at a time. All state lives in one
 * function-local State that the static methods share. report shows the box through the presenter,
 * whose show call blocks; a report that arrives while the box is open, from the box's own event
 * loop, only raises the count and refreshes the box's text through update.
 */
#include "ErrorReport.h"

#include "MessageService.h"
#include "util/Error.h"

#include <QCoreApplication>

namespace dialogs {

namespace {

// open is set while a box is shown, more counts the errors folded into it, and text keeps the
// first error, from which every refreshed text is built.
struct State {
    bool open = false;
    int more = 0;
    QString text;
    ErrorReport::Presenter presenter;
};

State &state() {
    static State s;
    return s;
}

} // namespace

bool ErrorReport::guard(const std::function<void()> &body) {
    try {
        body();
        return true;
    } catch (const util::Error &e) {
        // Gives util::Error its own text, std::exception its what() read as local 8-bit, and
        // anything else a fixed text.
        report(e.text());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

QString ErrorReport::boxText(const QString &text, int moreErrors) {
    // With 2, the text gets a blank line and "(+2 erro(s) ...)" appended; 0 or below leaves it
    // unchanged.
    if (moreErrors <= 0)
        return text;
    return text +
           QStringLiteral("\n\n(+%1 erro(s) ocorreram enquanto esta mensagem estava aberta.)")
               .arg(moreErrors);
}

void ErrorReport::report(const QString &text) {
    State &s = state();
    if (s.open) {
        ++s.more;
        // The box keeps the first error's text and only the count line changes: the first nested
        // error shows +1, the second +2.
        if (s.presenter.update)
            s.presenter.update(boxText(s.text, s.more));
        return;
    }
    s.open = true;
    s.more = 0;
    s.text = text;
    // Clears open and the count when report leaves, even through an exception from show, so a
    // later error opens a fresh box.
    struct Close {
        State &s;
        ~Close() {
            s.open = false;
            s.more = 0;
        }
    } close{s};
    // Without a presenter the message service's critical box is used; with no service installed
    // that call raises util::Error.
    if (s.presenter.show)
        s.presenter.show(text);
    else
        messages().messageBox(QCoreApplication::applicationName(), text, BoxIcon::Critical);
}

int ErrorReport::pendingCount() {
    // 0 whenever no box is open, whatever more still holds.
    return state().open ? state().more : 0;
}

void ErrorReport::setPresenter(Presenter presenter) {
    state().presenter = std::move(presenter);
}

} // namespace dialogs
