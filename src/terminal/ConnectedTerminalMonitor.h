#pragma once
// The connected-terminal monitor: at each tick it copies the library's table
// of connected terminals, lists them as "address:identifier" in slot order,
// sends each a keep-alive and keeps the operator's choice of terminal. The
// window only draws the list it decides.

#include "terminal/SelectedTerminal.h"
#include "terminal/TerminalLibrary.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace terminal {

class ConnectedTerminalMonitor : public QObject {
    Q_OBJECT
public:
    // `selectedTerminal` is the program-wide choice unless a test gives its own.
    explicit ConnectedTerminalMonitor(TerminalLibrary &library,
                                      int32_t &selectedTerminal = SelectedTerminal,
                                      QObject *parent = nullptr);

    // One tick of the 3 s timer. An error ends the tick, leaves the previous
    // list in place and goes to the error report.
    void Timer1Timer();

    // The operator chose line `index` of the list (-1: no line): the terminal
    // shown on that line becomes the selected one.
    void ListBConecClick(int index);

    // The copy of the library's table taken at the last tick (all zero before).
    const TTABSOCK &TabConec() const { return tabConec_; }
    // The list lines of the last tick and the identifier shown on each.
    const QStringList &lines() const { return lines_; }
    const QList<int32_t> &listedTerminals() const { return listed_; }
    // The highlighted line; -1 when the list is empty.
    int selectedLine() const { return selectedLine_; }

Q_SIGNALS:
    // After every tick that completed.
    void listChanged(const QStringList &lines, int selectedLine);

private:
    void tick();

    TerminalLibrary &library_;
    int32_t &selected_;
    TTABSOCK tabConec_{};
    QStringList lines_;
    QList<int32_t> listed_;
    int selectedLine_ = -1;
};

} // namespace terminal
