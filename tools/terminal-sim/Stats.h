#pragma once
// Latencies of answered scans and their percentiles, as the load mode and
// the benchmarks print them.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sim {

class LatencyRecorder {
public:
    void add(std::chrono::steady_clock::duration d) {
        samples_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }

    std::size_t count() const { return samples_.size(); }

    // Nearest-rank percentile in milliseconds; 0 without samples.
    double percentile(double p) {
        if (samples_.empty())
            return 0;
        std::sort(samples_.begin(), samples_.end());
        const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * samples_.size()));
        return samples_[std::clamp<std::size_t>(rank, 1, samples_.size()) - 1];
    }

    std::string summary() {
        char text[160];
        std::snprintf(text, sizeof text, "p50 %.3f p95 %.3f p99 %.3f max %.3f", percentile(50),
                      percentile(95), percentile(99), percentile(100));
        return text;
    }

private:
    std::vector<double> samples_;
};

} // namespace sim
