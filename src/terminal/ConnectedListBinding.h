#pragma once
// Draws the monitor's list, highlighted line and hover texts in the list box
// ListBConec and hands the operator's choice of line back to the monitor.

#include "terminal/ConnectedTerminalMonitor.h"

#include <QObject>
#include <functional>

class QListWidget;

namespace terminal {

class ConnectedListBinding : public QObject {
    Q_OBJECT
public:
    // Lives as a child of `list`; the monitor must outlive the list.
    ConnectedListBinding(ConnectedTerminalMonitor &monitor, QListWidget &list);

    void apply(const QStringList &lines, int selectedLine);

    // Each line's hover text, by the terminal it shows; set at every tick.
    void setToolTips(std::function<QString(int32_t terminal)> toolTip);
    // Draws the list and its hover texts now, as a tick would.
    void refresh();

private:
    void chosen(int row);

    ConnectedTerminalMonitor &monitor_;
    QListWidget &list_;
    std::function<QString(int32_t)> toolTip_;
    bool applying_ = false;
};

} // namespace terminal
