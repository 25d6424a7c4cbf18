/*
 * Records, on each tick of a 1 ms precise timer in the calling thread's event loop, the span since
 * the previous tick; summary() takes out of each span the machine pauses inside it, so the
 * MachinePauses it is given should already be stopped.
 */
#include "TickGaps.h"

#include <cstdio>

namespace bench {

namespace {

double ms(MachinePauses::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

TickGaps::TickGaps() {
    timer_.setInterval(1);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const auto now = MachinePauses::Clock::now();
        // Each gap starts where the last one ended, so the gaps cover the run without holes;
        // start() sets the first one's beginning.
        gaps_.push_back({last_, now});
        last_ = now;
    });
}

void TickGaps::start() {
    gaps_.clear();
    last_ = MachinePauses::Clock::now();
    timer_.start();
}

void TickGaps::stop() {
    timer_.stop();
}

std::string TickGaps::summary(const MachinePauses &pauses) const {
    if (gaps_.empty())
        return "1 ms timer: no ticks";
    std::vector<double> raw, net;
    for (const auto &g : gaps_) {
        raw.push_back(ms(g.end - g.begin));
        net.push_back(ms(g.end - g.begin - pauses.pausedWithin(g.begin, g.end)));
    }
    char text[240];
    std::snprintf(text, sizeof text,
                  "1 ms timer gaps: longest %.1f ms, 99.9th percentile %.1f ms; less the "
                  "machine's pauses inside them: longest %.1f ms, 99.9th percentile %.1f ms",
                  percentileMs(raw, 100), percentileMs(raw, 99.9), percentileMs(net, 100),
                  percentileMs(net, 99.9));
    return text;
}

} // namespace bench
