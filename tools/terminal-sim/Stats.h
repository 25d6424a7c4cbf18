#pragma once
// Latencies of answered scans and their percentiles, as the load mode and
// the benchmarks print them, and the per-scan log the benchmarks read.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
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

// When each scan was sent and how long its answer took, in nanoseconds of the
// monotonic clock, so that another process can set them beside its own
// measurements. Written whole through a temporary file.
class SampleLog {
public:
    void add(std::chrono::steady_clock::time_point sent,
             std::optional<std::chrono::steady_clock::duration> took) {
        lines_.push_back({ns(sent.time_since_epoch()), took ? ns(*took) : -1});
    }

    bool write(const std::filesystem::path &path) const {
        std::filesystem::path temporary = path;
        temporary += ".part";
        {
            std::ofstream out(temporary, std::ios::trunc);
            for (const auto &[sent, took] : lines_)
                out << sent << ' ' << took << '\n';
            out.flush();
            if (!out)
                return false;
        }
        std::error_code ec;
        std::filesystem::rename(temporary, path, ec);
        return !ec;
    }

private:
    static long long ns(std::chrono::steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    }
    std::vector<std::pair<long long, long long>> lines_;
};

} // namespace sim
