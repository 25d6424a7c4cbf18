#pragma once
// The gaps between the ticks of a 1 ms timer on the calling thread's event
// loop: time in which that thread could not run its events. Given with and
// without the machine's own pauses (MachinePauses) inside them.

#include "MachinePauses.h"

#include <QTimer>
#include <string>
#include <vector>

namespace bench {

class TickGaps {
public:
    TickGaps();
    void start();
    void stop();

    // "1 ms timer gaps: longest x ms, 99.9th percentile y ms; less the machine's
    // pauses inside them: longest x' ms, 99.9th percentile y' ms"
    std::string summary(const MachinePauses &pauses) const;

private:
    QTimer timer_;
    MachinePauses::Clock::time_point last_{};
    std::vector<MachinePauses::Span> gaps_;
};

} // namespace bench
