// Scan to reply with simulated terminals scanning once a second each over
// loopback, on a 1,000,000-row price table of the local Firebird server.
// First the machine's own scheduling as the reference (a 1 ms timer on an idle
// UI thread), then three phases in one run, each also given less the pauses of
// the machine itself inside each scan (see support/MachinePauses.h):
//   1. the server's chain in this process (price service, real terminal
//      library, 10 ms poller, bar-code reply) with the table at rest;
//   2. the same while the table is reloaded back to back on the worker thread
//      (every reload swaps and frees a whole table on the UI thread's side);
//   3. the server program itself, installed in a system folder beside that
//      database, across its 60 s refreshes.
//
//   bench_scan_reply [--folder SYSTEM_FOLDER] [--seconds S] [--server-seconds S]
//                    [--terminals N]
//
// Defaults: /var/tmp/ps-bench/Sistema/ (made with scripts/make-acervo.sh bench
// 1000000 when missing, with its Conexao.ini), 60 s for phases 1 and 2, 150 s
// for phase 3 (two refreshes), 50 terminals.

#include "BenchDatabase.h"
#include "RecordingMessages.h"
#include "ReplyHandler.h"
#include "ServerProgram.h"
#include "TestNetwork.h"
#include "TickGaps.h"
#include "pricedata/PriceService.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"
#include "terminal/ReceivedLogModel.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace terminal;

using testing_support::freePort;

namespace {

// The simulator's per-scan samples beside the machine's pauses: the answered
// scans less the pauses inside each, and the scans clear of any pause and of
// its wake (the scans that piled up during it, answered one per poller tick).
std::string besidePauses(const QString &samplesPath, const bench::MachinePauses &pauses) {
    QFile f(samplesPath);
    if (!f.open(QIODevice::ReadOnly))
        throw util::Error(QStringLiteral("no samples from the simulator in ") + samplesPath);
    using Clock = bench::MachinePauses::Clock;
    std::vector<double> net, clear;
    long answered = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().trimmed().split(' ');
        bool sentOk = false, tookOk = false;
        const qint64 sent = fields.value(0).toLongLong(&sentOk);
        const qint64 took = fields.value(1).toLongLong(&tookOk);
        if (fields.size() != 2 || !sentOk || !tookOk)
            throw util::Error(QStringLiteral("a bad sample line in ") + samplesPath);
        if (took < 0)
            continue;
        ++answered;
        const Clock::time_point begin{std::chrono::nanoseconds(sent)};
        const Clock::time_point end = begin + std::chrono::nanoseconds(took);
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        net.push_back(ms(end - begin - pauses.pausedWithin(begin, end)));
        if (pauses.clearOf(begin, end, std::chrono::milliseconds(10)))
            clear.push_back(ms(end - begin));
    }
    char text[320];
    std::snprintf(text, sizeof text,
                  "less the machine's pauses inside each scan: latency_ms p50 %.3f p95 %.3f p99 "
                  "%.3f max %.3f\n  scans clear of the pauses and their wake: %zu of %ld, "
                  "latency_ms p50 %.3f p95 %.3f p99 %.3f max %.3f",
                  bench::percentileMs(net, 50), bench::percentileMs(net, 95),
                  bench::percentileMs(net, 99), bench::percentileMs(net, 100), clear.size(),
                  answered, bench::percentileMs(clear, 50), bench::percentileMs(clear, 95),
                  bench::percentileMs(clear, 99), bench::percentileMs(clear, 100));
    return text;
}

struct Options {
    QString folder = QStringLiteral("/var/tmp/ps-bench/Sistema/");
    int seconds = 60;
    int serverSeconds = 150;
    int terminals = 50;
};

Options parse(const QStringList &args) {
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--folder"))
            o.folder = args[i + 1] + QLatin1Char('/');
        else if (args[i] == QLatin1String("--seconds"))
            o.seconds = std::max(5, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--server-seconds"))
            o.serverSeconds = std::max(5, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--terminals"))
            o.terminals = std::max(1, args[i + 1].toInt());
    }
    return o;
}

// Bar codes of the bench table (789 and the product number in 10 digits),
// one in ten of them absent.
QString writeCodes(const QString &path, qsizetype rows) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw util::Error(QStringLiteral("cannot write ") + path);
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < 2000; ++i) {
        const qint64 n = i % 10 == 9 ? rows + 1 + i : 1 + qint64(random->bounded(quint64(rows)));
        f.write(QByteArray("789") + QByteArray::number(n).rightJustified(10, '0') + '\n');
    }
    return path;
}

// Runs the simulator's load mode to its end while this thread's events run;
// returns its report lines.
QList<QByteArray> runLoad(const QString &binDir, quint16 port, int terminals, int seconds,
                          const QString &codes, const QString &pictures, const QString &samples) {
    QProcess sim;
    sim.setProgram(QDir(binDir).filePath(QStringLiteral("terminal-sim")));
    sim.setArguments({QStringLiteral("load"), QStringLiteral("--port"), QString::number(port),
                      QStringLiteral("--terminals"), QString::number(terminals),
                      QStringLiteral("--rate"), QString::number(terminals),
                      QStringLiteral("--duration"), QString::number(seconds),
                      QStringLiteral("--codes"), codes, QStringLiteral("--pictures"), pictures,
                      QStringLiteral("--samples"), samples});
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start();
    if (!sim.waitForStarted())
        throw util::Error(QStringLiteral("terminal-sim: ") + sim.errorString());
    QEventLoop loop;
    QObject::connect(&sim, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    QList<QByteArray> lines = sim.readAllStandardOutput().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

void printLines(const QList<QByteArray> &lines) {
    for (const QByteArray &line : lines)
        std::printf("  %s\n", line.constData());
}

// Phase 3: the server program in a system folder of its own whose Dados
// folder is the bench database's.
void runServerProgram(const Options &options, const QString &binDir, const QString &codes,
                      const QString &pictures) {
    QTemporaryDir home;
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
    const QString folder = home.filePath(QStringLiteral("Sistema")) + QLatin1Char('/');
    QDir().mkpath(folder);
    if (!QFile::link(options.folder + QStringLiteral("Dados"), folder + QStringLiteral("Dados")))
        throw util::Error(QStringLiteral("cannot link the bench database into ") + folder);
    if (!QFile::copy(options.folder + QStringLiteral("Conexao.ini"),
                     folder + QStringLiteral("Conexao.ini")))
        throw util::Error(QStringLiteral("cannot copy the connection settings into ") + folder);

    testing_support::ServerProgram server(folder, binDir);
    QElapsedTimer started;
    started.start();
    if (const QString error = server.start(120000); !error.isEmpty())
        throw util::Error(error);
    std::printf("\nthe server program (first load and start %.1f s), %d s across its 60 s "
                "refreshes\n",
                double(started.elapsed()) / 1000.0, options.serverSeconds);
    std::fflush(stdout);
    const QString samples = home.filePath(QStringLiteral("samples.txt"));
    bench::MachinePauses pauses;
    pauses.start();
    printLines(runLoad(binDir, server.port(), options.terminals, options.serverSeconds, codes,
                       pictures, samples));
    pauses.stop();
    std::printf("  %s\n  %s\n", besidePauses(samples, pauses).c_str(), pauses.summary().c_str());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    const QString binDir = qEnvironmentVariable("PS_BIN_DIR", app.applicationDirPath());

    const quint16 port = freePort();
    qputenv("TERMLIB_PORT", QByteArray::number(port));

    // A failed reload is reported as the window would; here it is printed.
    testing_support::RecordingMessages boxes;
    try {
        bench::makeBenchDatabase(options.folder);
        QTemporaryDir work;
        QString codes;
        QString loadError;
        {
            pricedata::PriceService prices;
            prices.TimerAtualizaPrecos()->stop(); // phase 1 is at rest
            if (!pricedata::CarregaConexao(prices.VCon, options.folder,
                                           QStringLiteral("Conexao.ini")))
                throw util::Error(QStringLiteral("no connection settings in ") + options.folder);
            prices.ConfiguraConexao(options.folder);
            prices.setVFilialAtual(QStringLiteral("1"));
            QElapsedTimer firstLoad;
            firstLoad.start();
            prices.AtualizaPrecosAndWait();
            const qsizetype rows = prices.table()->size();
            std::printf("price table: %lld rows, first load %.2f s\n", static_cast<long long>(rows),
                        double(firstLoad.elapsed()) / 1000.0);

            DynamicTerminalLibrary lib(
                QDir(binDir).filePath(DynamicTerminalLibrary::defaultFileName()));
            lib.vInitialize();
            if (!lib.tc_startserver())
                throw util::Error(QStringLiteral("the terminal library's server did not start"));

            testing_support::ReplyHandler handler(lib, prices);
            StatusLamps lamps;
            ReceivedLogModel log;
            EventPoller poller(lib, handler, lamps, log);
            QTimer timer2;
            timer2.setInterval(10);
            timer2.setTimerType(Qt::PreciseTimer);
            QObject::connect(&timer2, &QTimer::timeout, [&] { poller.Timer2Timer(); });
            timer2.start();

            // Back-to-back reloads while `reloading` is set.
            bool reloading = false;
            int reloads = 0;
            QObject::connect(
                &prices, &pricedata::PriceService::loadFinished, [&](const QString &error) {
                    ++reloads;
                    if (!error.isEmpty())
                        loadError = error;
                    if (reloading)
                        QTimer::singleShot(0, &prices, [&] { prices.AtualizaPrecos(); });
                });

            codes = writeCodes(work.filePath(QStringLiteral("codes.txt")), rows);
            bench::TickGaps ticks;
            bench::MachinePauses pauses;

            // The machine's own scheduling, as the reference for the phases.
            timer2.stop();
            pauses.start();
            ticks.start();
            QEventLoop idle;
            QTimer::singleShot(10000, &idle, &QEventLoop::quit);
            idle.exec();
            ticks.stop();
            pauses.stop();
            timer2.start();
            std::printf("reference, nothing to do for 10 s:\n  UI thread: %s\n  %s\n",
                        ticks.summary(pauses).c_str(), pauses.summary().c_str());
            std::printf("\nscan to reply: %d terminals scanning once a second each, %d s per "
                        "phase\n",
                        options.terminals, options.seconds);
            const QString samples = work.filePath(QStringLiteral("samples.txt"));
            for (const bool withReloads : {false, true}) {
                reloading = withReloads;
                reloads = 0;
                handler.answered = 0;
                if (withReloads)
                    prices.AtualizaPrecos();
                pauses.start();
                ticks.start();
                const QList<QByteArray> report = runLoad(
                    binDir, port, options.terminals, options.seconds, codes, work.path(), samples);
                ticks.stop();
                pauses.stop();
                reloading = false;
                // Let a reload still running end before the next phase.
                while (prices.isLoading())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

                std::printf("\n%s\n", withReloads ? "in this process, during back-to-back reloads"
                                                  : "in this process, table at rest");
                printLines(report);
                std::printf("  %s\n  answered by the server %ld, reloads finished %d\n"
                            "  UI thread: %s\n  %s\n",
                            besidePauses(samples, pauses).c_str(), handler.answered, reloads,
                            ticks.summary(pauses).c_str(), pauses.summary().c_str());
                for (const QString &box : boxes.shown)
                    std::printf("  error shown: %s\n", qPrintable(box));
                boxes.shown.clear();
                std::fflush(stdout);
            }
        }
        runServerProgram(options, binDir, codes, work.path());
        std::printf("\ngoal: p99 <= 12 ms, none unanswered\n");
        if (!loadError.isEmpty()) {
            std::printf("a reload failed: %s\n", qPrintable(loadError));
        }
    } catch (const util::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
