// The daily log's cost on the caller's thread: the time of each write() at
// 1,000 lines a second and in a burst of 100,000, beside the same loop that
// composes the line and does not log it.

#include "MachinePauses.h"
#include "app/DailyLog.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double p50, p99, max;
    std::size_t over100us;
};

Figures figuresOf(std::vector<double> ns) {
    std::sort(ns.begin(), ns.end());
    const auto at = [&](double q) {
        return ns[std::min(ns.size() - 1, std::size_t(q * double(ns.size())))];
    };
    const auto over = std::size_t(ns.end() - std::upper_bound(ns.begin(), ns.end(), 100000.0));
    return {at(0.50) / 1000, at(0.99) / 1000, ns.back() / 1000, over};
}

QString lineOf(int i) {
    return QLatin1Char('#') + QString::number(7890000000000LL + i);
}

// Nanoseconds of each call of `take(line)` over `count` lines, one every
// `gap` (none when zero).
template <typename Take>
std::vector<double> timeLoop(int count, std::chrono::microseconds gap, Take take) {
    std::vector<double> ns;
    ns.reserve(std::size_t(count));
    auto next = Clock::now();
    for (int i = 0; i < count; ++i) {
        if (gap.count() > 0) {
            next += gap;
            std::this_thread::sleep_until(next);
        }
        const QString line = lineOf(i);
        const auto t0 = Clock::now();
        take(line);
        const auto t1 = Clock::now();
        ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return ns;
}

void print(const char *what, const Figures &with, const Figures &without) {
    const char *format = "%-28s %-8s p50 %6.2f us  p99 %6.2f us  max %8.1f us  over 0.1 ms: %zu\n";
    std::printf(format, what, "with log", with.p50, with.p99, with.max, with.over100us);
    std::printf(format, "", "no log", without.p50, without.p99, without.max, without.over100us);
}

} // namespace

int main(int argc, char **argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int paced = 1000 * seconds;
    const int burst = 100000;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("logs"));

    qsizetype sink = 0;
    const auto noLog = [&](const QString &line) {
        sink += line.size();
    };

    std::printf("daily log: %d lines at 1,000 a second, then a burst of %d\n", paced, burst);
    // Calls held up by the machine rather than by the log show in both loops
    // alike; the pauses of the machine itself are given beside them.
    bench::MachinePauses pauses;
    pauses.start();
    std::vector<double> pacedWith, burstWith;
    qint64 dropped = 0;
    double closeMs = 0;
    {
        auto log = std::make_unique<app::DailyLog>(folder);
        const auto write = [&](const QString &line) {
            log->write(app::DailyLog::Kind::Received, line);
        };
        pacedWith = timeLoop(paced, std::chrono::microseconds(1000), write);
        burstWith = timeLoop(burst, std::chrono::microseconds(0), write);
        dropped = log->droppedLines();
        const auto t0 = Clock::now();
        log.reset();
        closeMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    const auto pacedWithout = timeLoop(paced, std::chrono::microseconds(1000), noLog);
    const auto burstWithout = timeLoop(burst, std::chrono::microseconds(0), noLog);

    pauses.stop();
    print("1,000 a second, per line:", figuresOf(pacedWith), figuresOf(pacedWithout));
    print("burst of 100,000, per line:", figuresOf(burstWith), figuresOf(burstWithout));
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    std::printf("lines dropped (queue full): %lld; bytes written: %lld; close: %.1f ms\n",
                static_cast<long long>(dropped), static_cast<long long>(bytes), closeMs);
    std::printf("machine pauses (%s): %s\n", pauses.realTime() ? "real-time watchers" : "watchers",
                pauses.summary().c_str());
    return sink == 0;
}
