// The full table: 1022 terminals over loopback, the next one refused, all
// gone again, several rounds, with every connection's resources given back.

#include "TestFiles.h"
#include "TestNetwork.h"
#include "TestTerminal.h"
#include "termlib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <set>
#include <sys/resource.h>

using namespace testing_support;
namespace proto = termlib::protocol;

namespace {

// Counts the entries of /proc/self/fd. The directory iterator holds one descriptor of its own
// while it walks, and it does so in every call, so the counts can be compared with one another.
int openDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Takes the library's table of connected sockets and keeps only NumSockConec. Unlike the test
// body, it ignores what GetTabConectados returns.
int connectedCount() {
    TTABSOCK t;
    GetTabConectados(&t, 1);
    return t.NumSockConec;
}

} // namespace

class TestTermlibCapacity : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Chosen once by freePort in initTestCase and written into the ini, so the server and every
    // test terminal of every round use the same port.
    uint16_t port_ = 0;
    asio::io_context io_;

private Q_SLOTS:
    // TERMLIB_INI must point at the written ini before vInitialize and tc_startserver run, so that
    // the server binds to loopback on port_.
    void initTestCase() {
        // Both ends of 1023 connections live in this process.
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        // Both ends of the 1022 terminals plus the refused one come to 2046 descriptors, more than
        // a usual soft limit of 1024 allows.
        const rlim_t needed = 4096;
        if (limit.rlim_cur < needed) {
            // A soft limit may be raised without privilege up to the hard limit, so the test is
            // skipped only when a finite hard limit is below 4096.
            if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
                QSKIP("the hard limit on open files is below 4096");
            limit.rlim_cur = needed;
            QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        }
        QVERIFY(dir_.isValid());
        port_ = freePort();
        const QString ini = dir_.filePath(QStringLiteral("termlib.ini"));
        writeFile(ini, "[Server]\nBindAddress=127.0.0.1\nPort=" + QByteArray::number(port_) + "\n");
        qputenv("TERMLIB_INI", QFile::encodeName(ini));
        vInitialize();
        QVERIFY(tc_startserver() != 0);
    }

    void fullTableRefusesTheNextAndEmptiesAgain() {
        {
            // The test terminals' own network service opens its descriptors once.
            asio::ip::tcp::socket warmUp(io_);
        }
        // Taken after the warm-up socket, so descriptors that the network service opens once are
        // not counted as left open after a round.
        const int baseline = openDescriptors();
        // Three rounds show that the slots and descriptors given back in one round can be taken
        // again in the next.
        for (int round = 0; round < 3; ++round) {
            std::vector<std::unique_ptr<TestTerminal>> terminals;
            std::set<int> ids;
            for (int i = 0; i < TL_MAX_TERMINALS; ++i) {
                terminals.push_back(std::make_unique<TestTerminal>(io_, port_));
                const int id = terminals.back()->join();
                QVERIFY2(id > 0 && id < TL_MAX_SLOTS, qPrintable(QString::number(i)));
                ids.insert(id);
            }
            // The set being as large as the number of joins means that no id was handed out twice.
            QCOMPARE(int(ids.size()), TL_MAX_TERMINALS);

            TTABSOCK t;
            QVERIFY(GetTabConectados(&t, 1));
            QCOMPARE(t.NumSockConec, TL_MAX_TERMINALS);
            // Every one of them sits in a slot the monitor walks.
            std::set<int> listed;
            // Only the first TL_MAX_TERMINALS entries of TabSock are read, and together they must
            // hold exactly the ids the joins returned.
            for (int slot = 0; slot < TL_MAX_TERMINALS; ++slot)
                listed.insert(t.TabSock[slot]);
            QCOMPARE(listed, ids);

            // The 1023rd connection is accepted at the TCP level, then ended by the server with
            // ServerFull, and the connected count does not change.
            TestTerminal extra(io_, port_);
            QVERIFY(extra.connect());
            QVERIFY(extra.waitForEnd());
            QCOMPARE(extra.closeReason, std::optional(proto::CloseReason::ServerFull));
            QCOMPARE(connectedCount(), TL_MAX_TERMINALS);

            terminals.clear();
            extra.close();
            // The server notices the closed connections asynchronously, so both checks poll for up
            // to 10 seconds. The second check reports the current count and the baseline when it
            // fails.
            QVERIFY(waitUntil([] { return connectedCount() == 0; }, 10000ms));
            QVERIFY2(waitUntil([&] { return openDescriptors() == baseline; }, 10000ms),
                     qPrintable(QStringLiteral("%1 descriptors open, %2 before")
                                    .arg(openDescriptors())
                                    .arg(baseline)));
        }
    }
};

QTEST_GUILESS_MAIN(TestTermlibCapacity)
#include "tst_termlib_capacity.moc"
