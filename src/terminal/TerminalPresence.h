#pragma once
// Which terminals came and went between two ticks of the connected-terminal
// monitor, told from the identifiers and "address:identifier" lines it lists.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace terminal {

class TerminalPresence {
public:
    struct Change {
        int32_t terminal;
        QString address;
        bool connected; // false: gone
        bool operator==(const Change &) const = default;
    };

    // The terminals listed now, each with its line; returns those gone since
    // the previous update (in their old order), then those new (in list order).
    std::vector<Change> update(const QList<int32_t> &terminals, const QStringList &lines);

private:
    QList<int32_t> order_;
    QHash<int32_t, QString> addresses_;
};

} // namespace terminal
