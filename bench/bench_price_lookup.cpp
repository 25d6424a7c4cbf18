// Lookup in a 1,000,000-row price table beside a linear scan of the same
// rows, and the table's memory per row (13-digit codes, descriptions of about
// 40 characters).

#include "BenchFigures.h"
#include "pricedata/PriceTable.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;
using pricedata::PriceTable;

namespace {

// Builds a 13-character code from "789" and i zero-padded to 10 digits, e.g. i = 42 gives
// 7890000000042.
QByteArray codeOf(long long i) {
    return QByteArray("789") + QByteArray::number(i).rightJustified(10, '0');
}

// Median nanoseconds per lookup over batches of `batch` codes.
template <typename Find>
double nsPerLookup(const std::vector<QByteArray> &codes, std::size_t batch, Find find,
                   long long &sink) {
    // Holds one sample per whole batch; a trailing partial batch is never timed, so 200,000 codes
    // in batches of 1,000 give 200 samples.
    std::vector<double> perLookup;
    for (std::size_t start = 0; start + batch <= codes.size(); start += batch) {
        const auto t0 = Clock::now();
        for (std::size_t i = start; i < start + batch; ++i)
            sink += find(codes[i]);
        const auto t1 = Clock::now();
        perLookup.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() /
                            double(batch));
    }
    return bench::median(perLookup);
}

} // namespace

int main() {
    const long long rows = 1000000;
    std::vector<QByteArray> codes, descriptions;
    for (long long i = 1; i <= rows; ++i) {
        codes.push_back(codeOf(i));
        descriptions.push_back("Produto de teste " + QByteArray::number(i).rightJustified(7, '0') +
                               " embalagem 500 g");
    }
    // Both input vectors are already filled here, so the resident-size difference taken after the
    // build counts only the table, its builder's leftovers and the build's allocations.
    const long before = bench::statusKiB("VmRSS");
    PriceTable table;
    const auto buildStart = Clock::now();
    {
        // The builder lives in its own scope so it is destroyed before the second resident-size
        // reading.
        pricedata::PriceTableBuilder b;
        for (std::size_t i = 0; i < codes.size(); ++i)
            b.add(static_cast<qint64>(i) * 100, descriptions[i], codes[i], "1-VAREJO MATRIZ");
        table = b.finish();
    }
    const double buildMs =
        std::chrono::duration<double, std::milli>(Clock::now() - buildStart).count();
    const long after = bench::statusKiB("VmRSS");
    // The inputs are released only after both readings, so the lookups run with the table alone in
    // memory.
    codes = {};
    descriptions = {};

    std::mt19937_64 rng(42);
    std::uniform_int_distribution<long long> any(1, rows);
    std::vector<QByteArray> hits, misses;
    for (int i = 0; i < 200000; ++i) {
        hits.push_back(codeOf(any(rng)));
        // rows + any(rng) falls in 1,000,001 to 2,000,000, which is past every built code, so each
        // of these is a guaranteed miss.
        misses.push_back(codeOf(rows + any(rng)));
    }
    long long sink = 0;
    const auto find = [&](const QByteArray &c) {
        return table.find(QByteArrayView(c));
    };
    const double hit = nsPerLookup(hits, 1000, find, sink);
    const double miss = nsPerLookup(misses, 1000, find, sink);

    // The reference: walk the rows in order until the code matches.
    const auto scan = [&](const QByteArray &c) -> qsizetype {
        // Returns the row index on a hit; a miss compares against all rows before returning -1.
        for (qsizetype r = 0; r < table.size(); ++r)
            if (table.barcodeBytes(r) == QByteArrayView(c))
                return r;
        return -1;
    };
    // A scan costs up to a million comparisons, so only 200 hits and 50 misses are timed, each as
    // its own batch of one.
    std::vector<QByteArray> fewHits(hits.begin(), hits.begin() + 200);
    std::vector<QByteArray> fewMisses(misses.begin(), misses.begin() + 50);
    const double scanHit = nsPerLookup(fewHits, 1, scan, sink);
    const double scanMiss = nsPerLookup(fewMisses, 1, scan, sink);

    std::printf("price table lookup, %lld rows (13-digit codes, 40-character descriptions)\n",
                rows);
    std::printf("  building the table and its index: %.0f ms\n", buildMs);
    std::printf("  index: median %8.0f ns per hit, %8.0f ns per miss\n", hit, miss);
    std::printf("  linear scan: median %8.0f ns per hit, %8.0f ns per miss\n", scanHit, scanMiss);
    std::printf("  memory: %.1f bytes per row counted by the table (goal <= 96), "
                "%.1f bytes per row by resident size\n",
                double(table.memoryBytes()) / double(rows),
                double(after - before) * 1024.0 / double(rows));
    // Making the exit code depend on sink keeps every lookup result in use.
    return sink == 42 ? 1 : 0;
}
