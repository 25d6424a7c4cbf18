// Loading 1,000,000 price rows from the local Firebird server: wall time beside
// a bare fetch loop of the same statement, the loaded table's bytes per row,
// the memory peak while a reload runs beside the old table, and the longest
// stall of the UI thread during reloads (freeing the old table included), with
// and without the machine's own pauses (see support/MachinePauses.h).
//
//   bench_price_load [SYSTEM_FOLDER]
// The folder's Dados/ACERVO.FDB is made with scripts/make-acervo.sh bench
// 1000000 when it is missing, and its Conexao.ini when it has none (default
// /var/tmp/ps-bench/Sistema/).

#include "pricedata/FbConnection.h"
#include "pricedata/PriceQueries.h"
#include "pricedata/PriceService.h"
#include "util/Error.h"

#include "BenchDatabase.h"
#include "BenchFigures.h"
#include "TickGaps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace pricedata;

namespace {

void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double seconds(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int run(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) + QLatin1Char('/')
                                    : QStringLiteral("/var/tmp/ps-bench/Sistema/");
    bench::makeBenchDatabase(folder);
    TVarConexao con;
    if (!CarregaConexao(con, folder, QStringLiteral("Conexao.ini")))
        return 1;
    const FbConnectionParams params = ConfiguraConexao(con, folder);

    // Load beside the bare fetch loop, alternating, after one warm-up fetch.
    FbConnection connection(params);
    using C = FbConnection::Column;
    static constexpr std::array columns{C::Fixed4, C::Text, C::Text, C::Text};
    const QString sql = QString::fromLatin1(PriceStatement);
    long long fetched = 0;
    const auto bare = [&] {
        fetched = 0;
        connection.select(sql, {QStringLiteral("1"), QStringLiteral("1")}, columns,
                          [&](const FbConnection::Row &) { ++fetched; });
    };
    bare();
    std::vector<double> bareTimes, loadTimes, ratios;
    qsizetype rows = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        bare();
        bareTimes.push_back(seconds(t));
        t.restart();
        const PriceTable table = loadPriceTable(connection, QStringLiteral("1"));
        loadTimes.push_back(seconds(t));
        rows = table.size();
        ratios.push_back(loadTimes.back() / bareTimes.back());
    }
    std::printf("load of %lld rows from the local server (median of 5, alternating)\n",
                static_cast<long long>(rows));
    std::printf("  bare fetch loop %.2f s, load into the price table %.2f s: ratio %.3f "
                "(goal <= 1.10)\n",
                bench::median(bareTimes), bench::median(loadTimes), bench::median(ratios));
    if (fetched != rows)
        std::printf("  (the bare loop fetched %lld rows)\n", fetched);
    connection.disconnect();

    // Memory and the UI thread, through the service as the window uses it.
    const long baseKiB = bench::statusKiB("VmRSS");
    PriceService service;
    service.VCon = con;
    service.ConfiguraConexao(folder);
    service.setVFilialAtual(QStringLiteral("1"));
    service.AtualizaPrecosAndWait();
    const qsizetype loadedRows = service.table()->size();
    const double tableBytes = double(service.table()->memoryBytes()) / double(loadedRows);
    const long loadedKiB = bench::statusKiB("VmRSS");

    // A 1 ms timer on the UI thread; a stall is a gap longer than the timer's.
    // The machine's own pauses are watched beside it.
    QElapsedTimer clock;
    clock.start();
    bench::TickGaps ticks;
    bench::MachinePauses pauses;

    resetPeak();
    int reloads = 0;
    long peakKiB = 0;
    // The service's own work on the UI thread: the call that starts a reload,
    // and the swap (from tableChanged to loadFinished, both emitted by it).
    qint64 swapStart = 0, worstSwap = 0, worstStart = 0;
    const auto reload = [&] {
        const qint64 t0 = clock.nsecsElapsed();
        service.AtualizaPrecos();
        worstStart = std::max(worstStart, clock.nsecsElapsed() - t0);
    };
    QObject::connect(&service, &PriceService::tableChanged,
                     [&] { swapStart = clock.nsecsElapsed(); });
    QObject::connect(&service, &PriceService::loadFinished, [&](const QString &error) {
        worstSwap = std::max(worstSwap, clock.nsecsElapsed() - swapStart);
        if (!error.isEmpty())
            std::printf("  reload failed: %s\n", qPrintable(error));
        peakKiB = std::max(peakKiB, bench::statusKiB("VmHWM"));
        // Let the old table be freed before the next reload starts.
        QTimer::singleShot(1500, [&] {
            if (++reloads == 3) {
                app.quit();
                return;
            }
            resetPeak();
            reload();
        });
    });
    // First the same timer with no reload running: the machine's own stalls.
    std::string idle;
    QTimer::singleShot(0, [&] {
        pauses.start();
        ticks.start();
        QTimer::singleShot(10000, [&] {
            ticks.stop();
            pauses.stop();
            idle = ticks.summary(pauses) + "\n    " + pauses.summary();
            pauses.start();
            ticks.start();
            reload();
        });
    });
    app.exec();
    ticks.stop();
    pauses.stop();

    std::printf("memory of the loaded table: %.1f bytes per row counted by the table "
                "(goal <= 96); resident size grew by %.1f bytes per row\n",
                tableBytes, double(loadedKiB - baseKiB) * 1024.0 / double(loadedRows));
    std::printf("  peak resident size during a reload beside the old table: %.1f MB "
                "(old table alone %.1f MB)\n",
                double(peakKiB - baseKiB) / 1024.0, double(loadedKiB - baseKiB) / 1024.0);
    std::printf("UI thread during 3 reloads of %lld rows, freeing the old tables included "
                "(goal <= 20 ms):\n",
                static_cast<long long>(loadedRows));
    std::printf("  %s\n    %s\n  reference, 10 s with no reload: %s\n",
                ticks.summary(pauses).c_str(), pauses.summary().c_str(), idle.c_str());
    std::printf("  the service's own UI-thread work: starting a reload %.3f ms, swapping the "
                "table in %.3f ms (longest)\n",
                double(worstStart) / 1e6, double(worstSwap) / 1e6);
    return 0;
}

int main(int argc, char **argv) {
    try {
        return run(argc, argv);
    } catch (const util::Error &e) {
        std::fprintf(stderr, "bench_price_load: %s\n", e.what());
        return 1;
    }
}
