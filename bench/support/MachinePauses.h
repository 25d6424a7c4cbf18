#pragma once
// Watches for pauses of the machine itself (a virtual machine's processors
// held back by its host, say) while a benchmark runs, so that its figures can
// be given with and without them. One thread per processor, pinned to it and
// at real-time priority when allowed, wakes every millisecond; a wake-up later
// than its deadline by more than the threshold is a pause of that processor.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class MachinePauses {
public:
    using Clock = std::chrono::steady_clock;
    struct Span {
        Clock::time_point begin;
        Clock::time_point end;
    };

    explicit MachinePauses(Clock::duration threshold = std::chrono::milliseconds(1));
    ~MachinePauses();
    MachinePauses(const MachinePauses &) = delete;
    MachinePauses &operator=(const MachinePauses &) = delete;

    // Forgets earlier pauses and watches until stop().
    void start();
    void stop();

    // Whether every watcher got real-time priority; without it a watcher also
    // waits for the benchmark's own threads and the pauses include them.
    bool realTime() const { return realTime_; }

    // The pauses of all processors together, sorted and merged; valid after stop().
    const std::vector<Span> &pauses() const { return merged_; }

    // How much of [begin, end) some processor was paused.
    Clock::duration pausedWithin(Clock::time_point begin, Clock::time_point end) const;

    // Whether [begin, end) is clear of the pauses and of their wake: work that
    // piled up during a pause of length p is still being caught up with for
    // about p after it when the load is half the capacity, so a pause also
    // covers the time up to its end plus its length plus `slack`.
    bool clearOf(Clock::time_point begin, Clock::time_point end, Clock::duration slack) const;

    // "n pauses, x ms in all (y % of s s), longest z ms" over the watched time.
    std::string summary() const;

private:
    // `cpu` -1: not pinned (the processors could not be listed).
    void watch(int cpu, std::vector<Span> &found);

    Clock::duration threshold_;
    std::atomic<bool> running_{false};
    std::atomic<bool> allRealTime_{true};
    bool realTime_ = false;
    std::vector<std::thread> threads_;
    std::vector<std::vector<Span>> perCpu_;
    std::vector<Span> merged_;
    Clock::time_point started_{};
    Clock::time_point stopped_{};
};

// Nearest-rank percentile (0 < p <= 100) of a list of milliseconds; 0 when empty.
double percentileMs(std::vector<double> values, double p);

} // namespace bench
