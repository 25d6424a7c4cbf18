#include "ConnectedTerminalMonitor.h"

#include "dialogs/ErrorReport.h"
#include "util/Ansi.h"

namespace terminal {

ConnectedTerminalMonitor::ConnectedTerminalMonitor(TerminalLibrary &library,
                                                   int32_t &selectedTerminal, QObject *parent)
    : QObject(parent)
    , library_(library)
    , selected_(selectedTerminal) {}

void ConnectedTerminalMonitor::Timer1Timer() {
    dialogs::ErrorReport::guard([this] { tick(); });
}

void ConnectedTerminalMonitor::tick() {
    TTABSOCK table{};
    library_.GetTabConectados(table, 1);
    tabConec_ = table;

    QStringList lines;
    QList<int32_t> listed;
    int found = -1;
    // The walk covers the slots a terminal can hold and ends as soon as the
    // table's count of connected terminals has been listed.
    for (int slot = 0; slot < TL_MAX_TERMINALS; ++slot) {
        const int32_t id = table.TabSock[slot];
        if (id != 0) {
            if (id == selected_ && found < 0)
                found = static_cast<int>(listed.size());
            listed.append(id);
            char address[TL_ADDRESS_SIZE] = {};
            library_.TCinet_ntoa(table.TabUID[slot], address);
            lines.append(util::fromAnsiField(address, sizeof address) + u':' + QString::number(id));
            library_.bEnviaVivo(id);
        }
        if (listed.size() >= table.NumSockConec)
            break;
    }

    if (found >= 0) {
        selectedLine_ = found;
    } else if (listed.isEmpty()) {
        selectedLine_ = -1;
        selected_ = NoTerminal;
    } else {
        // The chosen terminal left, or none was chosen: the first line and
        // its terminal become the choice, so the highlight and the target
        // of the operator's commands agree.
        selectedLine_ = 0;
        selected_ = listed.front();
    }
    lines_ = std::move(lines);
    listed_ = std::move(listed);
    Q_EMIT listChanged(lines_, selectedLine_);
}

void ConnectedTerminalMonitor::ListBConecClick(int index) {
    if (index < 0 || index >= listed_.size())
        return;
    selectedLine_ = index;
    selected_ = listed_[index];
}

} // namespace terminal
