// What the terminal service costs while idle terminals stay connected: the
// CPU the process uses with the 10 ms poller and the 3 s monitor running on
// the real terminal library, and the time of one monitor tick with a full
// table. Simulated terminals connect over loopback from a separate process.
//
//   bench_terminal_service [--seconds S] [--terminals N,N,...] [--ticks K]
//
// Defaults: 60 s for each of 0, 100 and 1022 terminals; 100 monitor ticks
// timed with the last count.

#include "MachinePauses.h"
#include "TestNetwork.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"
#include "terminal/ReceivedLogModel.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

using namespace terminal;

namespace {

// Hands nothing on: the terminals stay idle, so only the polling is measured.
class IdleHandler final : public TerminalEventHandler {
public:
    // Counted for every callback; a nonzero value in the events column means some event reached
    // the handler during the stretch.
    int events = 0;
    void AnswerBarcode(int32_t, const QString &) override { ++events; }
    void AnswerCardCode(int32_t, const QString &) override { ++events; }
    void ParamReceived(const TParamRec &) override { ++events; }
    void UpdConfigReceived(const TUpdConfigRec &) override { ++events; }
    void WlanConfigReceived(const TWlanConfigRec &) override { ++events; }
    void MacAddrReceived(const TMacAddrRec &) override { ++events; }
    void ConfigReceived(const TConfigRec &) override { ++events; }
    void StartImageUpdate(int32_t) override { ++events; }
};

// User plus system CPU of the whole process, all threads included, so the library's own threads
// count as well as this one; e.g. 0.8 s user and 0.2 s system give 1.0.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return t.tv_sec + t.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A nested event loop runs for `ms` milliseconds, so the timers and other queued work on this
// thread fire meanwhile; the single-shot timer bound to the loop ends it.
void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU of the calling thread only, which separates a tick's own work from what the library's
// threads do for it.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Times monitor ticks one every 100 ms, as far apart as the library needs to
// have sent the previous keep-alives. The cost of the keep-alives on the
// library's own thread shows in the process's CPU beyond an equal stretch
// without ticks.
void timeMonitorTicks(ConnectedTerminalMonitor &monitor, int ticks) {
    constexpr int PaceMs = 100;
    // Baseline: process CPU over `ticks` waits of 100 ms with no tick, e.g. 10 s for 100 ticks,
    // subtracted later so only what the ticks add remains.
    double idle = cpuSeconds();
    for (int i = 0; i < ticks; ++i)
        runEvents(PaceMs);
    idle = cpuSeconds() - idle;

    std::vector<double> us;
    us.reserve(static_cast<size_t>(ticks));
    double uiCpu = 0;
    double all = cpuSeconds();
    for (int i = 0; i < ticks; ++i) {
        // Both clocks bracket the tick alone; the 100 ms wait after it is outside them.
        const double threadBefore = threadCpuSeconds();
        QElapsedTimer one;
        one.start();
        monitor.Timer1Timer();
        us.push_back(static_cast<double>(one.nsecsElapsed()) / 1000.0);
        uiCpu += threadCpuSeconds() - threadBefore;
        runEvents(PaceMs);
    }
    // e.g. 0.15 s for this pass less a 0.05 s baseline, over 100 ticks, gives 1000 us of process
    // CPU per tick.
    all = cpuSeconds() - all;

    const double mean = std::accumulate(us.begin(), us.end(), 0.0) / static_cast<double>(us.size());
    // percentileMs takes these microseconds unchanged; its 50 gives the median and its 100 the
    // largest.
    std::printf("\nmonitor tick with %lld listed terminals, %d ticks %d ms apart:\n"
                "  wall: min %.0f us, median %.0f us, mean %.0f us, p95 %.0f us, max %.0f us\n"
                "  cpu per tick: %.0f us on the calling thread, %.0f us for the whole process\n",
                static_cast<long long>(monitor.lines().size()), ticks, PaceMs,
                *std::min_element(us.begin(), us.end()), bench::percentileMs(us, 50), mean,
                bench::percentileMs(us, 95), bench::percentileMs(us, 100), uiCpu * 1e6 / ticks,
                (all - idle) * 1e6 / ticks);
}

int connectedNow(TerminalLibrary &lib) {
    TTABSOCK table{};
    lib.GetTabConectados(table, 1);
    return table.NumSockConec;
}

// Waits until the library holds `count` terminals; false after `limitMs`.
bool waitForConnected(TerminalLibrary &lib, int count, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    // True at once when the count already matches, as for 0; otherwise it polls every 50 ms while
    // queued events keep running.
    while (connectedNow(lib) != count) {
        if (waited.elapsed() > limitMs)
            return false;
        runEvents(50);
    }
    return true;
}

struct Options {
    int seconds = 60;
    QList<int> terminals{0, 100, 1022};
    int ticks = 100;
};

Options parse(const QStringList &args) {
    Options o;
    // Read as name and value pairs: an unknown name skips its value too, and a trailing name
    // without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--seconds")) {
            o.seconds = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--ticks")) {
            o.ticks = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--terminals")) {
            // The given list replaces the defaults; an entry that is not a number becomes 0.
            o.terminals.clear();
            for (const QString &n : args[i + 1].split(u','))
                o.terminals << n.toInt();
        }
    }
    // toInt gives 0 for bad text, so both are raised to at least 1.
    o.seconds = std::max(1, o.seconds);
    o.ticks = std::max(1, o.ticks);
    return o;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    const QString binDir = qEnvironmentVariable("PS_BIN_DIR", app.applicationDirPath());

    const quint16 port = testing_support::freePort();
    // The same port goes to the library through TERMLIB_PORT, set before the library is loaded,
    // and to terminal-sim as --port.
    qputenv("TERMLIB_PORT", QByteArray::number(port));

    try {
        DynamicTerminalLibrary lib(
            QDir(binDir).filePath(DynamicTerminalLibrary::defaultFileName()));
        lib.vInitialize();
        if (!lib.tc_startserver()) {
            std::fprintf(stderr, "the terminal library's server did not start\n");
            return 1;
        }

        int32_t selected = NoTerminal;
        ConnectedTerminalMonitor monitor(lib, selected);
        IdleHandler handler;
        StatusLamps lamps;
        ReceivedLogModel log;
        EventPoller poller(lib, handler, lamps, log);

        QTimer timer1;
        timer1.setInterval(3000);
        QObject::connect(&timer1, &QTimer::timeout, [&] { monitor.Timer1Timer(); });
        QTimer timer2;
        timer2.setInterval(10);
        // A precise timer, so Qt holds the 10 ms interval to the millisecond rather than
        // coarsening it.
        timer2.setTimerType(Qt::PreciseTimer);
        long pollerTicks = 0;
        QObject::connect(&timer2, &QTimer::timeout, [&] {
            ++pollerTicks;
            poller.Timer2Timer();
        });

        QTemporaryDir pictures;
        std::printf("terminal service, idle terminals, %d s each (poller 10 ms, monitor 3 s)\n",
                    options.seconds);
        std::printf("%10s %10s %10s %12s %12s %8s\n", "terminals", "listed", "cpu_s", "cpu_%core",
                    "poll_ticks", "events");
        // Each count starts from a library listing no terminals, since every pass ends by waiting
        // for 0.
        for (const int count : options.terminals) {
            std::unique_ptr<QProcess> sim;
            // For 0 no simulator starts, and the row measures the timers on an empty table.
            if (count > 0) {
                sim = std::make_unique<QProcess>();
                sim->setProgram(QDir(binDir).filePath(QStringLiteral("terminal-sim")));
                // --duration outlasts the stretch by 600 s, covering the tick timing too; the
                // simulator is killed below rather than left to end.
                sim->setArguments({"load", "--terminals", QString::number(count), "--rate", "0",
                                   "--duration", QString::number(options.seconds + 600), "--port",
                                   QString::number(port), "--pictures", pictures.path()});
                sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                sim->setStandardOutputFile(QProcess::nullDevice());
                sim->start();
                if (!sim->waitForStarted())
                    throw util::Error(QStringLiteral("terminal-sim: ") + sim->errorString());
            }
            // Exactly `count` must be listed within 60 s, or the run ends with an error.
            if (!waitForConnected(lib, count, 60000))
                throw util::Error(QStringLiteral("%1 terminals did not connect").arg(count));

            timer1.start();
            timer2.start();
            // Reset after the timers start and before the CPU reading, so the row covers this
            // stretch only.
            pollerTicks = 0;
            handler.events = 0;
            QElapsedTimer wall;
            wall.start();
            const double cpuBefore = cpuSeconds();
            runEvents(options.seconds * 1000);
            const double cpu = cpuSeconds() - cpuBefore;
            // cpu_%core divides by the elapsed time: 0.6 s of CPU in 60.0 s prints 1.00.
            const double elapsed = wall.elapsed() / 1000.0;
            timer1.stop();
            timer2.stop();
            std::printf("%10d %10lld %10.2f %12.2f %12ld %8d\n", count,
                        static_cast<long long>(monitor.lines().size()), cpu, 100.0 * cpu / elapsed,
                        pollerTicks, handler.events);
            std::fflush(stdout);

            // Both timers are stopped by now, so the ticks are timed without the poller; this runs
            // for every count equal to the last entry.
            if (count == options.terminals.back())
                timeMonitorTicks(monitor, options.ticks);
            if (sim) {
                sim->kill();
                sim->waitForFinished();
            }
            // Lets the library drop the killed simulator's connections before the next count; the
            // result is not checked.
            waitForConnected(lib, 0, 30000);
        }
    } catch (const util::Error &e) {
        // A simulator that does not start, or terminals that do not connect, end the run here with
        // status 1.
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
