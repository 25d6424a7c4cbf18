/*
 * Keeps a QListWidget in step with the monitor. Each listChanged, and each refresh, redraws the
 * lines, hover texts and current row. The operator's row changes and clicks go back to the
 * monitor's ListBConecClick, except those the binding causes while redrawing.
 */
#include "ConnectedListBinding.h"

#include <QListWidget>

namespace terminal {

ConnectedListBinding::ConnectedListBinding(ConnectedTerminalMonitor &monitor, QListWidget &list)
    : QObject(&list)
    , monitor_(monitor)
    , list_(list) {
    list_.setSelectionMode(QAbstractItemView::SingleSelection);
    connect(&monitor_, &ConnectedTerminalMonitor::listChanged, this, &ConnectedListBinding::apply);
    connect(&list_, &QListWidget::currentRowChanged, this, &ConnectedListBinding::chosen);
    connect(&list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chosen(list_.row(item)); });
    refresh();
}

void ConnectedListBinding::refresh() {
    apply(monitor_.lines(), monitor_.selectedLine());
}

void ConnectedListBinding::apply(const QStringList &lines, int selectedLine) {
    // While this flag is set, chosen ignores the currentRowChanged signals that clear and
    // setCurrentRow emit, so a redraw never feeds back into the monitor.
    applying_ = true;
    // The list is rebuilt only when its lines changed, so an unchanged list
    // keeps its scroll position from tick to tick.
    bool same = list_.count() == lines.size();
    for (int i = 0; same && i < lines.size(); ++i)
        same = list_.item(i)->text() == lines[i];
    if (!same) {
        list_.clear();
        list_.addItems(lines);
    }
    // Hover texts are set again on every apply, even when the lines are unchanged, pairing line i
    // with the monitor's listed terminal i.
    if (toolTip_) {
        const QList<int32_t> &terminals = monitor_.listedTerminals();
        for (int i = 0; i < list_.count() && i < terminals.size(); ++i)
            list_.item(i)->setToolTip(toolTip_(terminals[i]));
    }
    if (selectedLine >= 0) {
        list_.setCurrentRow(selectedLine);
    } else {
        // Current row -1 together with clearSelection leaves no highlighted line when the monitor
        // has none.
        list_.setCurrentRow(-1);
        list_.clearSelection();
    }
    applying_ = false;
}

void ConnectedListBinding::setToolTips(std::function<QString(int32_t)> toolTip) {
    toolTip_ = std::move(toolTip);
    refresh();
}

void ConnectedListBinding::chosen(int row) {
    if (!applying_)
        monitor_.ListBConecClick(row);
}

} // namespace terminal
