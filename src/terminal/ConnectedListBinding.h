#pragma once
// Draws the monitor's list and highlighted line in the list box ListBConec and
// hands the operator's choice of line back to the monitor.

#include "terminal/ConnectedTerminalMonitor.h"

#include <QObject>

class QListWidget;

namespace terminal {

class ConnectedListBinding : public QObject {
    Q_OBJECT
public:
    // Lives as a child of `list`; the monitor must outlive the list.
    ConnectedListBinding(ConnectedTerminalMonitor &monitor, QListWidget &list);

    void apply(const QStringList &lines, int selectedLine);

private:
    void chosen(int row);

    ConnectedTerminalMonitor &monitor_;
    QListWidget &list_;
    bool applying_ = false;
};

} // namespace terminal
