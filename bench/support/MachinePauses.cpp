/*
 * Runs one watcher thread per usable processor between start() and stop(). Each watcher appends
 * late wake-ups only to its own vector in perCpu_, so no lock is needed while they run. stop()
 * joins them and merges every vector into merged_, sorted and without overlaps. pausedWithin,
 * clearOf and summary read merged_ alone, so they belong after stop().
 */
#include "MachinePauses.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <sched.h>

namespace bench {

namespace {

using Clock = MachinePauses::Clock;

Clock::time_point fromTimespec(const timespec &t) {
    return Clock::time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
}

timespec toTimespec(Clock::time_point p) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(p.time_since_epoch());
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns.count() / 1000000000);
    t.tv_nsec = static_cast<long>(ns.count() % 1000000000);
    return t;
}

Clock::time_point monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return fromTimespec(t);
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

MachinePauses::MachinePauses(Clock::duration threshold)
    : threshold_(threshold) {}

MachinePauses::~MachinePauses() {
    stop();
}

void MachinePauses::start() {
    // Joins any watchers still running first, so perCpu_ can be refilled with no thread holding a
    // reference into it.
    stop();
    // One watcher for each processor this process may run on.
    std::vector<int> cpus;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                cpus.push_back(cpu);
    }
    // If the allowed set cannot be read, one unpinned watcher (-1) covers all processors.
    if (cpus.empty())
        cpus.push_back(-1);
    perCpu_.assign(cpus.size(), {});
    merged_.clear();
    allRealTime_ = true;
    running_ = true;
    started_ = monotonicNow();
    for (std::size_t i = 0; i < cpus.size(); ++i)
        threads_.emplace_back([this, cpu = cpus[i], i] { watch(cpu, perCpu_[i]); });
}

void MachinePauses::stop() {
    // Returns at once before start() or after an earlier stop(), so the destructor may always call
    // it.
    if (threads_.empty())
        return;
    running_ = false;
    for (std::thread &t : threads_)
        t.join();
    threads_.clear();
    stopped_ = monotonicNow();
    realTime_ = allRealTime_;
    for (const auto &spans : perCpu_)
        merged_.insert(merged_.end(), spans.begin(), spans.end());
    std::sort(merged_.begin(), merged_.end(),
              [](const Span &a, const Span &b) { return a.begin < b.begin; });
    std::vector<Span> out;
    for (const Span &s : merged_) {
        // Spans that overlap or touch are joined: [10,14] and [12,20] become [10,20], while
        // [21,22] stays apart.
        if (!out.empty() && s.begin <= out.back().end)
            out.back().end = std::max(out.back().end, s.end);
        else
            out.push_back(s);
    }
    merged_ = std::move(out);
}

void MachinePauses::watch(int cpu, std::vector<Span> &found) {
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    // Without permission for SCHED_FIFO the watcher runs on at normal priority, and the shared
    // flag records that not all got real-time.
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
        allRealTime_ = false;

    const auto period = std::chrono::milliseconds(1);
    Clock::time_point deadline = monotonicNow();
    while (running_) {
        // Deadlines are absolute and step by 1 ms, so time spent between wake-ups does not make
        // them drift; clock_nanosleep returns its error number directly and is retried on EINTR.
        deadline += period;
        const timespec until = toTimespec(deadline);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
        const Clock::time_point woke = monotonicNow();
        // e.g. deadline 100 ms, woke at 103.5 ms, threshold 1 ms: [100, 103.5] is recorded and the
        // next deadline becomes 104.5 ms, so the missed deadlines do not fire as a burst of late
        // wake-ups counting the same pause again.
        if (woke - deadline > threshold_) {
            found.push_back({deadline, woke});
            deadline = woke;
        }
    }
}

Clock::duration MachinePauses::pausedWithin(Clock::time_point begin, Clock::time_point end) const {
    // merged_ is sorted and non-overlapping, so its ends increase too; this finds the first span
    // ending after `begin`.
    auto it = std::lower_bound(merged_.begin(), merged_.end(), begin,
                               [](const Span &s, Clock::time_point t) { return s.end <= t; });
    Clock::duration paused{};
    // Each span is clipped to the window: for [10,20), spans [5,12] and [18,25] give 2 + 2 = 4.
    for (; it != merged_.end() && it->begin < end; ++it)
        paused += std::min(end, it->end) - std::max(begin, it->begin);
    return paused;
}

bool MachinePauses::clearOf(Clock::time_point begin, Clock::time_point end,
                            Clock::duration slack) const {
    for (const Span &s : merged_) {
        if (s.begin >= end)
            break;
        // A span reaches its end plus its length plus `slack`: [100,104] with slack 2 reaches 110,
        // so a window beginning at 109 is not clear and one beginning at 110 is.
        if (s.end + (s.end - s.begin) + slack > begin)
            return false;
    }
    return true;
}

std::string MachinePauses::summary() const {
    Clock::duration total{}, longest{};
    for (const Span &s : merged_) {
        total += s.end - s.begin;
        longest = std::max(longest, s.end - s.begin);
    }
    // The share is 0 when no time was watched; e.g. 30 ms over 60 s gives 0.05 %.
    const Clock::duration watched = stopped_ - started_;
    char text[200];
    std::snprintf(text, sizeof text,
                  "machine pauses over %.1f ms: %zu, %.0f ms in all (%.1f %% of %.0f s), "
                  "longest %.1f ms%s",
                  ms(threshold_), merged_.size(), ms(total),
                  watched.count() > 0 ? 100.0 * ms(total) / ms(watched) : 0.0, ms(watched) / 1000,
                  ms(longest), realTime_ ? "" : " (watchers without real-time priority)");
    return text;
}

double percentileMs(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: 7 values at p 50 give ceil(3.5) = 4, the 4th smallest; p 100 gives the
    // largest, and the clamp keeps a tiny p at the smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

} // namespace bench
