/*
 * Compares the terminal list of this tick with the previous one, keyed by terminal number. It
 * stores each terminal's address and the list order for the next call.
 */
#include "TerminalPresence.h"

namespace terminal {

std::vector<TerminalPresence::Change> TerminalPresence::update(const QList<int32_t> &terminals,
                                                               const QStringList &lines) {
    QHash<int32_t, QString> addresses;
    for (qsizetype i = 0; i < terminals.size(); ++i) {
        const QString line = lines.value(i);
        const qsizetype colon = line.lastIndexOf(u':');
        addresses.insert(terminals[i], colon >= 0 ? line.left(colon) : line);
    }
    std::vector<Change> changes;
    for (const int32_t t : std::as_const(order_))
        if (!addresses.contains(t))
            changes.push_back({t, addresses_.value(t), false});
    for (const int32_t t : terminals)
        if (!addresses_.contains(t))
            changes.push_back({t, addresses.value(t), true});
    order_ = terminals;
    addresses_ = std::move(addresses);
    return changes;
}

} // namespace terminal
