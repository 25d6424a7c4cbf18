#pragma once
// The application's error report: an exception that escapes a timer or event
// handler becomes one message box. Errors that arrive while that box is open
// are counted into it instead of stacking a flood of boxes.

#include <QString>
#include <functional>

namespace dialogs {

class ErrorReport {
public:
    // Runs a handler body; any exception it raises is reported. Returns false
    // when it raised.
    static bool guard(const std::function<void()> &body);

    static void report(const QString &text);

    // Errors counted into the box that is open now (0 when none is open).
    static int pendingCount();

    // The box text for an error and the number of errors counted into it.
    static QString boxText(const QString &text, int moreErrors);

    // The box the report shows: by default the message service's plain box.
    // `update` is called with the new text while the box is open.
    struct Presenter {
        std::function<void(const QString &text)> show; // blocks until closed
        std::function<void(const QString &text)> update;
    };
    static void setPresenter(Presenter presenter);
};

} // namespace dialogs
