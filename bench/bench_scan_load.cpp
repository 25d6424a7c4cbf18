// Scan throughput and the CPU each scan costs: simulated terminals scan bar
// codes over loopback at a fixed rate for all of them together; the real
// terminal library, the 10 ms event poller and the bar-code reply answer them
// from an in-memory price table, and the received log's model and list (shown
// on screen, or offscreen without a display) take every line. No database.
//
//   bench_scan_load [--seconds S] [--terminals N,N,...] [--rates R,R,...]
//                   [--cpu-rates R,R,...] [--rows N] [--hidden] [--flood R]
//
// Defaults: 30 s per run; first the CPU per scan with 200 terminals idle and
// at 100 and 1,000 scans/s, then 200 and 1022 terminals at 100, 500, 1,000 and 2,000
// scans/s; a table of 200,000 rows; the log's list in view (--hidden keeps it
// off screen, as when the window sits in the notification area). --flood adds
// one more terminal to the latency runs that sends R codes a second whatever
// the answers; the figures are those of the others.

#include "MachinePauses.h"
#include "TestNetwork.h"
#include "app/PriceTableSource.h"
#include "pricedata/PriceTable.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"
#include "terminal/ReceivedLogModel.h"
#include "terminal/ReceivedLogView.h"
#include "terminal/Replies.h"
#include "util/Error.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace terminal;

namespace {

struct Options {
    int seconds = 30;
    QList<int> terminals{200, 1022};
    QList<int> rates{100, 500, 1000, 2000};
    QList<int> cpuRates{100, 1000};
    int rows = 200000;
    bool hidden = false;
    int flood = 0;
};

QList<int> numbers(const QString &list) {
    QList<int> out;
    for (const QString &n : list.split(u','))
        out << std::max(1, n.toInt());
    return out;
}

Options parse(const QStringList &args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString value = args.value(i + 1);
        if (args[i] == QLatin1String("--hidden")) {
            o.hidden = true;
            continue;
        }
        if (args[i] == QLatin1String("--seconds"))
            o.seconds = std::max(5, value.toInt());
        else if (args[i] == QLatin1String("--terminals"))
            o.terminals = numbers(value);
        else if (args[i] == QLatin1String("--rates"))
            o.rates = numbers(value);
        else if (args[i] == QLatin1String("--cpu-rates"))
            o.cpuRates = numbers(value);
        else if (args[i] == QLatin1String("--rows"))
            o.rows = std::max(1, value.toInt());
        else if (args[i] == QLatin1String("--flood"))
            o.flood = std::max(0, value.toInt());
        ++i;
    }
    return o;
}

QByteArray barcode(qint64 product) {
    return QByteArray("789") + QByteArray::number(product).rightJustified(10, '0');
}

pricedata::PriceTable makeTable(int rows) {
    pricedata::PriceTableBuilder builder;
    builder.reserve(static_cast<std::size_t>(rows), static_cast<std::size_t>(rows) * 53);
    for (int n = 1; n <= rows; ++n)
        builder.add(n * 1250, QByteArray("PRODUTO ") + QByteArray::number(n).leftJustified(32, '.'),
                    barcode(n), "1-TABELA PADRAO");
    return builder.finish();
}

// Bar codes of the table, one in ten of them absent.
void writeCodes(const QString &path, int rows) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw util::Error(QStringLiteral("cannot write ") + path);
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < 5000; ++i) {
        const qint64 n = i % 10 == 9 ? rows + 1 + i : 1 + qint64(random->bounded(rows));
        f.write(barcode(n) + '\n');
    }
}

// Answers bar codes as the window does, from the table; cards are not scanned here.
class ScanHandler final : public TerminalEventHandler {
public:
    ScanHandler(TerminalLibrary &library, const pricedata::PriceTable &table)
        : library_(library)
        , prices_(table) {}

    void AnswerBarcode(int32_t terminal, const QString &code) override {
        terminal::AnswerBarcode(library_, prices_, terminal, code);
    }
    void AnswerCardCode(int32_t terminal, const QString &) override {
        library_.bSendCardNotFound(terminal);
    }
    void ParamReceived(const TParamRec &) override {}
    void UpdConfigReceived(const TUpdConfigRec &) override {}
    void WlanConfigReceived(const TWlanConfigRec &) override {}
    void MacAddrReceived(const TMacAddrRec &) override {}
    void ConfigReceived(const TConfigRec &) override {}
    void StartImageUpdate(int32_t) override {}

private:
    TerminalLibrary &library_;
    const app::PriceTableSource prices_;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// What one run of the simulator reported, and what the server spent meanwhile.
struct Run {
    long scans = 0;
    long answered = 0;
    long unanswered = 0;
    double p50 = 0, p99 = 0, max = 0;
    int connected = 0;
    double cpuSeconds = 0;  // the server process while the terminals scanned
    double wallSeconds = 0; // from all connected to the simulator's end
    long long dropped = 0;  // codes the poller dropped
    double longestTickMs = 0;
    double tickP99Ms = 0;
};

class Bench {
public:
    Bench(const Options &options, const QString &binDir, quint16 port)
        : options_(options)
        , binDir_(binDir)
        , port_(port)
        , table_(makeTable(options.rows))
        , lib_(QDir(binDir).filePath(DynamicTerminalLibrary::defaultFileName()))
        , handler_(lib_, table_)
        , poller_(lib_, handler_, lamps_, log_) {
        writeCodes(work_.filePath(QStringLiteral("codes.txt")), options.rows);
        lib_.vInitialize();
        if (!lib_.tc_startserver())
            throw util::Error(QStringLiteral("the terminal library's server did not start"));
        view_.setModel(&log_);
        view_.resize(480, 400);
        if (!options.hidden)
            view_.show();
        timer2_.setInterval(10);
        timer2_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer2_, &QTimer::timeout, [this] {
            QElapsedTimer tick;
            tick.start();
            poller_.Timer2Timer();
            ticks_.push_back(double(tick.nsecsElapsed()) / 1e6);
        });
        timer2_.start();
    }

    // Runs `terminals` terminals scanning `rate` codes a second together,
    // beside `flood` codes a second from one terminal of its own.
    Run run(int terminals, int rate, int flood = 0) {
        QProcess flooding;
        if (flood > 0) {
            flooding.setStandardOutputFile(QProcess::nullDevice());
            startSim(flooding, 1, flood, options_.seconds + 60);
            waitForTerminals(1);
        }
        QProcess sim;
        startSim(sim, terminals, rate, options_.seconds);

        Run r;
        QByteArray output;
        double cpuAtStart = 0;
        QElapsedTimer wall;
        const long long droppedBefore = poller_.droppedCodes();
        // The scanning starts when the simulator says its terminals are in.
        QObject::connect(&sim, &QProcess::readyReadStandardOutput, [&] {
            const bool started = output.contains("connected");
            output += sim.readAllStandardOutput();
            if (!started && output.contains("connected")) {
                cpuAtStart = cpuSeconds();
                wall.start();
                ticks_.clear();
            }
        });
        QEventLoop loop;
        QObject::connect(&sim, &QProcess::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (flood > 0) {
            flooding.kill();
            flooding.waitForFinished();
        }
        output += sim.readAllStandardOutput();
        if (!wall.isValid())
            throw util::Error(QStringLiteral("terminal-sim: ") + QString::fromLocal8Bit(output));
        r.cpuSeconds = cpuSeconds() - cpuAtStart;
        r.wallSeconds = double(wall.elapsed()) / 1000.0;
        r.dropped = poller_.droppedCodes() - droppedBefore;
        if (!ticks_.empty()) {
            r.longestTickMs = *std::max_element(ticks_.begin(), ticks_.end());
            r.tickP99Ms = bench::percentileMs(ticks_, 99);
        }

        const auto field = [&output](const char *pattern) {
            const QRegularExpressionMatch m =
                QRegularExpression(QLatin1String(pattern)).match(QString::fromLatin1(output));
            return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
        };
        r.connected = int(field(R"(connected (\d+))"));
        r.scans = long(field(R"(scans (\d+))"));
        r.answered = long(field(R"(found (\d+))")) + long(field(R"(notfound (\d+))"));
        r.unanswered = long(field(R"(unanswered (\d+))"));
        r.p50 = field(R"(p50 ([\d.]+))");
        r.p99 = field(R"(p99 ([\d.]+))");
        r.max = field(R"(max ([\d.]+))");

        // The terminals of this run leave before the next one.
        waitForTerminals(0);
        return r;
    }

private:
    void startSim(QProcess &sim, int terminals, int rate, int seconds) {
        sim.setProgram(QDir(binDir_).filePath(QStringLiteral("terminal-sim")));
        sim.setArguments({QStringLiteral("load"), QStringLiteral("--port"), QString::number(port_),
                          QStringLiteral("--terminals"), QString::number(terminals),
                          QStringLiteral("--rate"), QString::number(rate),
                          QStringLiteral("--duration"), QString::number(seconds),
                          QStringLiteral("--codes"), work_.filePath(QStringLiteral("codes.txt")),
                          QStringLiteral("--pictures"), work_.path()});
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(QIODevice::ReadOnly);
        if (!sim.waitForStarted())
            throw util::Error(QStringLiteral("terminal-sim: ") + sim.errorString());
    }

    // Waits up to 30 s for the library to hold `count` terminals.
    void waitForTerminals(int count) {
        QElapsedTimer waited;
        waited.start();
        for (TTABSOCK table{}; waited.elapsed() < 30000;) {
            lib_.GetTabConectados(table, 1);
            if (table.NumSockConec == count)
                return;
            QEventLoop pause;
            QTimer::singleShot(50, &pause, &QEventLoop::quit);
            pause.exec();
        }
    }

    const Options &options_;
    QString binDir_;
    quint16 port_;
    QTemporaryDir work_;
    pricedata::PriceTable table_;
    DynamicTerminalLibrary lib_;
    ScanHandler handler_;
    StatusLamps lamps_;
    ReceivedLogModel log_;
    ReceivedLogView view_;
    EventPoller poller_;
    QTimer timer2_;
    std::vector<double> ticks_;
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options = parse(app.arguments());
    const QString binDir = qEnvironmentVariable("PS_BIN_DIR", app.applicationDirPath());
    const quint16 port = testing_support::freePort();
    qputenv("TERMLIB_PORT", QByteArray::number(port));

    try {
        Bench bench(options, binDir, port);
        std::printf("scan load: %d-row table, %d s per run, the log's list %s (%s)\n", options.rows,
                    options.seconds, options.hidden ? "hidden" : "in view",
                    qPrintable(QApplication::platformName()));

        // The whole server process: poller, replies, log, the library's
        // network thread. "net" leaves out what the same terminals cost idle.
        std::printf("\nCPU per scan, 200 terminals; net of the idle cost measured first\n");
        std::printf("%8s %10s %10s %12s %14s %14s\n", "rate/s", "answered", "cpu_s", "cpu_%core",
                    "cpu_ms/scan", "net_ms/scan");
        const Run idle = bench.run(200, 0);
        const double idleShare = idle.cpuSeconds / idle.wallSeconds;
        std::printf("%8s %10ld %10.2f %12.2f\n", "idle", idle.answered, idle.cpuSeconds,
                    100.0 * idleShare);
        for (const int rate : options.cpuRates) {
            const Run r = bench.run(200, rate);
            const double answered = std::max(1.0, double(r.answered));
            std::printf("%8d %10ld %10.2f %12.2f %14.4f %14.4f\n", rate, r.answered, r.cpuSeconds,
                        100.0 * r.cpuSeconds / r.wallSeconds, 1000.0 * r.cpuSeconds / answered,
                        1000.0 * (r.cpuSeconds - idleShare * r.wallSeconds) / answered);
            std::fflush(stdout);
        }

        std::printf("\nlatency from scan to answer, as the terminals see it (ms)%s\n",
                    options.flood > 0 ? qPrintable(QStringLiteral(", beside one terminal sending "
                                                                  "%1 codes/s")
                                                       .arg(options.flood))
                                      : "");
        std::printf("%9s %7s %7s %9s %10s %8s %8s %8s %8s %9s %9s %9s\n", "terminals", "rate/s",
                    "scans", "answered", "unanswered", "p50", "p99", "max", "dropped", "cpu_%core",
                    "tick_p99", "tick_max");
        for (const int terminals : options.terminals) {
            for (const int rate : options.rates) {
                const Run r = bench.run(terminals, rate, options.flood);
                if (r.connected != terminals)
                    std::printf("(only %d of %d terminals connected)\n", r.connected, terminals);
                std::printf("%9d %7d %7ld %9ld %10ld %8.2f %8.2f %8.2f %8lld %9.1f %9.2f %9.2f\n",
                            terminals, rate, r.scans, r.answered, r.unanswered, r.p50, r.p99, r.max,
                            r.dropped, 100.0 * r.cpuSeconds / r.wallSeconds, r.tickP99Ms,
                            r.longestTickMs);
                std::fflush(stdout);
            }
        }
        std::printf("\ngoals: cpu <= 0.1 ms per scan; p99 <= 15 ms and none unanswered up to "
                    "1,000 scans/s\n");
    } catch (const util::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
