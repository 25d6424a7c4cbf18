// The display texts and the picture lists at full load, in this process as
// the window runs them (the real terminal library, the 10 ms poller, bar codes
// answered from an in-memory price table, the picture-list pool), with
// simulated terminals over loopback:
//   1. the instant text to 1022 connected terminals: the time the
//      user-interface thread spends in its Send;
//   2. 972 terminals ask for their pictures at once (a 10-row list: 13
//      pictures each) while 50 others scan once a second: the time until
//      every terminal holds its list, the worker threads against the pool's
//      bound, the user-interface thread's gaps and the scans' latencies.
//
// The simulated terminals, separate devices in a shop, run at a lower
// priority (nice 10) so that on a small machine they do not take the
// server's processor time; --equal-priority runs them as the server runs.
//
//   bench_image_updates [--scan-seconds S] [--threads N] [--texts K]
//                       [--equal-priority]
//
// Defaults: the scanners scan for 40 s, the pool's own bound, 20 texts.

#include "BenchFigures.h"
#include "MachinePauses.h"
#include "TestNetwork.h"
#include "TickGaps.h"
#include "admin/DisplayImage.h"
#include "admin/DisplayText.h"
#include "admin/ImageUpdatePool.h"
#include "app/PriceTableSource.h"
#include "pricedata/PriceTable.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"
#include "terminal/LogSink.h"
#include "terminal/Replies.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace terminal;
using Clock = std::chrono::steady_clock;

namespace {

// 972 askers plus 50 scanners make 1022 terminals, the same count the first test's simulator
// connects.
constexpr int PictureTerminals = 972;
constexpr int Scanners = 50;
constexpr int ListRows = 10;
// Each list holds the ten listed pictures plus three more; the askers' simulator is told to expect
// this many with --expect-pictures, so its report can show terminals that got a different number.
constexpr int PicturesPerList = ListRows + 3;

struct Options {
    int scanSeconds = 40;
    int threads = admin::ImageUpdatePool::DefaultThreads;
    int texts = 20;
    bool equalPriority = false;
};

// Reads flags and values in pairs from index 1, since index 0 is the program, so a flag is matched
// only at an odd position with its value right after it. Values are clamped: --scan-seconds 5
// becomes 10, and a value that is not a number reads as 0 and becomes the minimum (10 seconds, 1
// thread, 1 text). --equal-priority is found anywhere by contains().
Options parse(const QStringList &args) {
    Options o;
    o.equalPriority = args.contains(QLatin1String("--equal-priority"));
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--scan-seconds"))
            o.scanSeconds = std::max(10, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--threads"))
            o.threads = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--texts"))
            o.texts = std::max(1, args[i + 1].toInt());
    }
    return o;
}

// Keeps no lines: the received log's cost is not what is measured here.
class NoLog final : public LogSink {
public:
    // Discards the lines, so writing the received log costs nothing here.
    void appendLines(const QStringList &) override {}
};

// Answers bar codes as the window does and hands picture requests to the pool.
class BenchHandler final : public TerminalEventHandler {
public:
    // The price table is used to construct an app::PriceTableSource, the member type that
    // AnswerBarcode is given.
    BenchHandler(TerminalLibrary &library, const pricedata::PriceTable &prices,
                 admin::ImageUpdatePool &pool, admin::ImageList list)
        : library_(library)
        , prices_(prices)
        , pool_(pool)
        , list_(std::move(list)) {}

    // Set by the first picture request and measured up to the last finished update. If it stays
    // empty, no terminal asked, and main skips the server line and the scan window.
    std::optional<Clock::time_point> firstRequest;
    long requests = 0;

    // The qualified name calls the free function that answers the code; the unqualified name
    // inside this class would find this member and call it again.
    void AnswerBarcode(int32_t t, const QString &code) override {
        terminal::AnswerBarcode(library_, prices_, t, code);
    }
    // The other events are not part of the load measured, so they are ignored.
    void AnswerCardCode(int32_t, const QString &) override {}
    void ParamReceived(const TParamRec &) override {}
    void UpdConfigReceived(const TUpdConfigRec &) override {}
    void WlanConfigReceived(const TWlanConfigRec &) override {}
    void MacAddrReceived(const TMacAddrRec &) override {}
    void ConfigReceived(const TConfigRec &) override {}
    // Each request adds one to the count and hands its own copy of the list to the pool.
    void StartImageUpdate(int32_t t) override {
        if (!firstRequest)
            firstRequest = Clock::now();
        ++requests;
        // The window copies the grid's rows at each request; so does this.
        pool_.request(t, admin::ImageList(list_));
    }

private:
    TerminalLibrary &library_;
    const app::PriceTableSource prices_;
    admin::ImageUpdatePool &pool_;
    // Built once from the program folder and copied at each request, never changed.
    const admin::ImageList list_;
};

// Waits by running this thread's events (the 10 ms poller, the thread sampler, the process
// signals) instead of sleeping, so the terminal library stays polled while the benchmark waits.
void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Fills the library's table of connected sockets and reads only its count.
int connectedNow(TerminalLibrary &lib) {
    TTABSOCK table{};
    lib.GetTabConectados(table, 1);
    return table.NumSockConec;
}

// Checks every 50 ms and throws with the count actually reached once limitMs has passed. It is
// also called with 0 to wait until every terminal has gone.
void waitForConnected(TerminalLibrary &lib, int count, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (connectedNow(lib) != count) {
        if (waited.elapsed() > limitMs)
            throw util::Error(
                QStringLiteral("%1 terminals connected, not %2").arg(connectedNow(lib)).arg(count));
        runEvents(50);
    }
}

// Runs terminal-sim from binDir, either as it is or under nice -n 10. Its error output goes to
// this process's own, while its standard output is kept for finish(). It throws if the process
// does not start, for example when the program or nice is absent.
std::unique_ptr<QProcess> startSim(const Options &options, const QString &binDir,
                                   const QStringList &arguments) {
    auto sim = std::make_unique<QProcess>();
    const QString program = QDir(binDir).filePath(QStringLiteral("terminal-sim"));
    if (options.equalPriority) {
        sim->setProgram(program);
        sim->setArguments(arguments);
    } else {
        sim->setProgram(QStringLiteral("nice"));
        sim->setArguments(QStringList{QStringLiteral("-n"), QStringLiteral("10"), program} +
                          arguments);
    }
    sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim->start();
    if (!sim->waitForStarted())
        throw util::Error(QStringLiteral("terminal-sim: ") + sim->errorString());
    return sim;
}

// Runs this thread's events until the simulator ends; returns its report.
QList<QByteArray> finish(QProcess &sim) {
    // A process that has already ended would never emit finished again, so waiting on it would
    // hang; the loop runs only while the process is still going.
    if (sim.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&sim, &QProcess::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QList<QByteArray> lines = sim.readAllStandardOutput().split('\n');
    // The split leaves an empty piece after the final newline, and blank lines give empty pieces
    // too; both are removed here.
    lines.removeAll(QByteArray());
    return lines;
}

void printLines(const QList<QByteArray> &lines) {
    for (const QByteArray &line : lines)
        std::printf("  %s\n", line.constData());
}

// Reads the thread count of this process from the Linux status file, skipping the eight characters
// of "Threads:". It returns -1 when the file cannot be read or the line is not there.
int processThreads() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// The program's folder: upd.bmp and ten pictures listed.
admin::ImageList makeProgramFolder(const QString &folder, const QString &binDir) {
    QDir().mkpath(folder + QStringLiteral("/images"));
    // The folder is new, so the copy fails only when upd.bmp is not in binDir.
    if (!QFile::copy(QDir(binDir).filePath(QStringLiteral("upd.bmp")),
                     folder + QStringLiteral("/upd.bmp")))
        throw util::Error(QStringLiteral("no upd.bmp in ") + binDir);
    admin::ImageList list;
    for (int i = 0; i < ListRows; ++i) {
        QImage picture;
        admin::ClearDisplayImage(picture);
        // Picture i sets the value 0 in columns i, i+10, i+20 and so on, so each of the ten
        // pictures differs from the others.
        for (int y = 0; y < admin::DisplayHeight; ++y)
            for (int x = i; x < admin::DisplayWidth; x += ListRows)
                picture.setPixel(x, y, 0);
        const QString name = QStringLiteral("picture%1.bmp").arg(i + 1);
        admin::saveDisplayImage(picture, folder + QStringLiteral("/images/") + name);
        list.push_back({name, QStringLiteral("0"), QStringLiteral("3")});
    }
    return list;
}

// Bar codes the table holds, one in ten absent.
QString writeCodes(const QString &path, pricedata::PriceTable::Builder &table) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw util::Error(QStringLiteral("cannot write ") + path);
    for (int i = 0; i < 2000; ++i) {
        const QByteArray code = "789" + QByteArray::number(i).rightJustified(10, '0');
        if (i % 10 != 9)
            table.add(1990000 + i, "Produto " + QByteArray::number(i), code, "1-VAREJO");
        f.write(code + '\n');
    }
    return path;
}

// The scans sent within [from, to] of the simulator's samples: their p50,
// p99 and max in ms, and how many went unanswered.
std::string scansWithin(const QString &samplesPath, Clock::time_point from, Clock::time_point to) {
    QFile f(samplesPath);
    if (!f.open(QIODevice::ReadOnly))
        throw util::Error(QStringLiteral("no samples in ") + samplesPath);
    std::vector<double> ms;
    long unanswered = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().trimmed().split(' ');
        if (fields.size() != 2)
            continue;
        const Clock::time_point sent{std::chrono::nanoseconds(fields[0].toLongLong())};
        if (sent < from || sent > to)
            continue;
        const qint64 took = fields[1].toLongLong();
        if (took < 0)
            ++unanswered;
        else
            ms.push_back(double(took) / 1e6);
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "%zu scans, unanswered %ld, latency_ms p50 %.3f p99 %.3f max %.3f",
                  ms.size() + std::size_t(unanswered), unanswered, bench::percentileMs(ms, 50),
                  bench::percentileMs(ms, 99), bench::percentileMs(ms, 100));
    return text;
}

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    const QString binDir = qEnvironmentVariable("PS_BIN_DIR", app.applicationDirPath());
    // A free port is put in the environment before the library is loaded and started, and the same
    // number goes to every simulator as --port.
    qputenv("TERMLIB_PORT", QByteArray::number(testing_support::freePort()));
    const QString port = QString::fromLatin1(qgetenv("TERMLIB_PORT"));
    try {
        QTemporaryDir work;
        const QString program = work.filePath(QStringLiteral("programa"));
        const admin::ImageList list = makeProgramFolder(program, binDir);
        pricedata::PriceTable::Builder builder;
        const QString codes = writeCodes(work.filePath(QStringLiteral("codes.txt")), builder);
        const pricedata::PriceTable prices = builder.finish();

        DynamicTerminalLibrary lib(
            QDir(binDir).filePath(DynamicTerminalLibrary::defaultFileName()));
        lib.vInitialize();
        if (!lib.tc_startserver())
            throw util::Error(QStringLiteral("the terminal library's server did not start"));

        // Atomic because the pool reports finished updates through this callback, which is not
        // tied to this thread.
        std::atomic<long> finished = 0;
        std::atomic<long> picturesSent = 0;
        // Holds the clock's tick count so it can be atomic; it is turned back into a time point
        // after the storm.
        std::atomic<Clock::rep> lastFinished = 0;
        admin::ImageUpdatePool pool(lib, program, options.threads,
                                    [&](int32_t, const admin::ImageUpdateResult &result) {
                                        picturesSent += result.pictures;
                                        lastFinished = Clock::now().time_since_epoch().count();
                                        ++finished;
                                    });
        BenchHandler handler(lib, prices, pool, list);
        StatusLamps lamps;
        NoLog log;
        EventPoller poller(lib, handler, lamps, log);
        int32_t selected = NoTerminal;
        ConnectedTerminalMonitor monitor(lib, selected);
        // The 10 ms precise timer that drives the poller, as the window does.
        QTimer timer2;
        timer2.setInterval(10);
        timer2.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer2, &QTimer::timeout, [&] { poller.Timer2Timer(); });
        timer2.start();

        // 1. The instant text to every slot the server walks.
        {
            // The crowd stays connected for 600 s with no scans, longer than all the sends take,
            // and it is killed once they are done.
            auto crowd = startSim(options, binDir,
                                  {"load", "--port", port, "--terminals", "1022", "--rate", "0",
                                   "--duration", "600", "--pictures",
                                   work.filePath(QStringLiteral("text"))});
            waitForConnected(lib, TL_MAX_TERMINALS, 120000);
            // Fills the monitor's table of connected terminals, which each send then walks.
            monitor.Timer1Timer();
            std::vector<double> ms;
            int sent = 0;
            // Each send is timed alone, and 200 ms of events between sends let the replies drain;
            // sent keeps the count from the last send.
            for (int i = 0; i < options.texts; ++i) {
                QElapsedTimer send;
                send.start();
                sent = admin::sendDisplayText(lib, monitor.TabConec(),
                                              QStringLiteral("Gande Promoção"),
                                              QStringLiteral("Não Perca!"), 4);
                ms.push_back(double(send.nsecsElapsed()) / 1e6);
                runEvents(200);
            }
            std::printf("instant text to %d connected terminals, %d sends 200 ms apart:\n"
                        "  user-interface thread in Send: median %.2f ms, max %.2f ms "
                        "(goal <= 20 ms)\n",
                        sent, options.texts, bench::median(ms), bench::percentileMs(ms, 100));
            std::fflush(stdout);
            crowd->kill();
            crowd->waitForFinished();
            // Waits until every terminal has gone, so the second test starts with only the
            // scanners connected.
            waitForConnected(lib, 0, 30000);
        }

        // 2. The picture storm beside scanning terminals.
        const QString samples = work.filePath(QStringLiteral("samples.txt"));
        // A rate of 50 spread over 50 terminals gives one scan per terminal each second.
        auto scanners =
            startSim(options, binDir,
                     {"load", "--port", port, "--terminals", QString::number(Scanners), "--rate",
                      QString::number(Scanners), "--duration", QString::number(options.scanSeconds),
                      "--codes", codes, "--samples", samples, "--pictures",
                      work.filePath(QStringLiteral("scanners"))});
        waitForConnected(lib, Scanners, 30000);
        // Lets the scanners settle so that the thread count taken next is a baseline without the
        // storm.
        runEvents(2000);
        const int threadsBefore = processThreads();
        int threadsMost = threadsBefore;
        // Every 10 ms, keeps the most threads this process has had while the storm runs.
        QTimer sampler;
        sampler.setInterval(10);
        QObject::connect(&sampler, &QTimer::timeout,
                         [&] { threadsMost = std::max(threadsMost, processThreads()); });
        sampler.start();
        bench::MachinePauses pauses;
        bench::TickGaps ticks;
        pauses.start();
        ticks.start();
        auto askers =
            startSim(options, binDir,
                     {"load", "--port", port, "--terminals", QString::number(PictureTerminals),
                      "--rate", "0", "--ask-pictures", "1000000", "--expect-pictures",
                      QString::number(PicturesPerList), "--duration", "120", "--pictures",
                      work.filePath(QStringLiteral("pictures"))});
        // Runs this thread's events, and so the poller and the pool's requests, until the askers'
        // simulator ends.
        const QList<QByteArray> pictureReport = finish(*askers);
        // Requests still queued or running in the pool are given up to 60 s to finish before the
        // instruments stop.
        pool.waitForIdle(std::chrono::seconds(60));
        ticks.stop();
        pauses.stop();
        sampler.stop();
        // Waits for the scanners to finish their whole scan time, then reads their report.
        const QList<QByteArray> scanReport = finish(*scanners);

        // Rebuilds the time point of the last finished update from the ticks stored by the
        // callback.
        const Clock::time_point last{Clock::duration(lastFinished.load())};
        std::printf("\n%d terminals ask for a %d-row list at once (%d pictures each) while %d "
                    "others scan once a second, %d workers at most, simulated terminals at %s "
                    "priority:\n",
                    PictureTerminals, ListRows, PicturesPerList, Scanners, options.threads,
                    options.equalPriority ? "the server's" : "a lower");
        printLines(pictureReport);
        if (handler.firstRequest)
            std::printf("  server: %ld requests, %ld updates finished, %ld list pictures sent, "
                        "first request to last update done %.0f ms (goal <= 10 s)\n",
                        handler.requests, finished.load(), picturesSent.load(),
                        msBetween(*handler.firstRequest, last));
        std::printf("  worker threads started %d of at most %d, most running at once %d; "
                    "process threads %d before, at most %d during\n",
                    pool.threadsStarted(), pool.maxThreads(), pool.mostRunning(), threadsBefore,
                    threadsMost);
        std::printf("  UI thread: %s\n  %s\n", ticks.summary(pauses).c_str(),
                    pauses.summary().c_str());
        std::printf("\n%d scanners, %d s in all:\n", Scanners, options.scanSeconds);
        printLines(scanReport);
        // The scan latencies are taken only from the window of the storm, widened by one second on
        // each side.
        if (handler.firstRequest)
            std::printf("  while the lists went out (first request to last update done, 1 s "
                        "around): %s\n  goal: p99 <= 15 ms, none unanswered\n",
                        scansWithin(samples, *handler.firstRequest - std::chrono::seconds(1),
                                    last + std::chrono::seconds(1))
                            .c_str());
        // Stops the pool's workers before the objects of this block are destroyed.
        pool.stop();
    } catch (const util::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
