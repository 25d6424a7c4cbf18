// The terminal library under a limit on open files, as `ulimit -n` sets it:
// the server raises a soft limit that is too low for the full table, and
// where the hard limit keeps it too low, the connections it has no
// descriptor for are refused with "server full" while the others are served,
// without the listener keeping a processor busy.

#include "TestFiles.h"
#include "TestNetwork.h"
#include "TestTerminal.h"
#include "termlib.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace testing_support;
namespace proto = termlib::protocol;

namespace {

constexpr int kFullTable = TL_MAX_TERMINALS;

rlimit ownLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit;
}

// The library's server in a process of its own (termlib-host), started
// under the given limits on open files. Start it before opening the test's
// own sockets: the process inherits those that are open.
class Host {
public:
    ~Host() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }

    // The soft limit the host reports once its server listens, or 0.
    qulonglong start(const QString &ini, rlim_t soft, rlim_t hard) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TERMLIB_INI"), ini);
        process_.setProcessEnvironment(env);
        process_.setChildProcessModifier([soft, hard] {
            const rlimit limit{soft, hard};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
        process_.start(binPath(QStringLiteral("termlib-host")), {});
        const QList<QByteArray> words = line().split(' ');
        return words.size() == 2 && words[0] == "listening" ? words[1].toULongLong() : 0;
    }

    QByteArray ask(const QByteArray &command) {
        process_.write(command + '\n');
        return line();
    }

    int number(const QByteArray &command) { return ask(command).toInt(); }

private:
    QByteArray line() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000))
                return {};
        return process_.readLine().trimmed();
    }

    QProcess process_;
};

} // namespace

class TestTermlibDescriptors : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    uint16_t port_ = 0;
    QString ini_;
    asio::io_context io_;

    // Every terminal of the list scans once and gets its answer.
    void everyOneIsServed(Host &host, std::vector<std::unique_ptr<TestTerminal>> &terminals) {
        for (auto &t : terminals)
            t->send(proto::Barcode{'E', "789"});
        int answered = 0;
        QVERIFY(waitUntil(
            [&] {
                answered += host.number("answer");
                return answered == int(terminals.size());
            },
            10000ms));
        for (auto &t : terminals)
            QVERIFY2(t->expect<proto::NotFound>(), qPrintable(QString::number(t->id())));
    }

private Q_SLOTS:
    void initTestCase() {
        // The test terminals' ends of the connections live in this process.
        rlimit limit = ownLimit();
        const rlim_t needed = 4096;
        if (limit.rlim_cur < needed) {
            if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
                QSKIP("the hard limit on open files is below 4096");
            limit.rlim_cur = needed;
            QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        }
        QVERIFY(dir_.isValid());
        port_ = freePort();
        ini_ = dir_.filePath(QStringLiteral("termlib.ini"));
        writeFile(ini_,
                  "[Server]\nBindAddress=127.0.0.1\nPort=" + QByteArray::number(port_) + "\n");
        {
            // The test terminals' own network service opens its descriptors once.
            asio::ip::tcp::socket warmUp(io_);
        }
    }

    void limitOnOpenFiles_data() {
        QTest::addColumn<qulonglong>("soft");
        QTest::addColumn<qulonglong>("hard"); // 0: this process's hard limit
        QTest::addColumn<qulonglong>("softAfterStart");
        QTest::addColumn<int>("terminals");
        QTest::addColumn<int>("fewestWelcomed");
        QTest::addColumn<int>("mostWelcomed");
        // 1024 usual descriptors + 1022 terminals + 64 being refused.
        QTest::newRow("soft 1024 is raised for the full table")
            << 1024ull << 0ull << 2110ull << kFullTable + 1 << kFullTable << kFullTable;
        QTest::newRow("hard 1024 is too low for the full table")
            << 1024ull << 1024ull << 1024ull << kFullTable << 1000 << kFullTable - 1;
        QTest::newRow("hard 200") << 200ull << 200ull << 200ull << 250 << 180 << 199;
    }

    // Each connection gets a Welcome or a Closing 1 and the connection's end;
    // none is left hanging, and the welcomed ones are served.
    void limitOnOpenFiles() {
        QFETCH(qulonglong, soft);
        QFETCH(qulonglong, hard);
        QFETCH(qulonglong, softAfterStart);
        QFETCH(int, terminals);
        QFETCH(int, fewestWelcomed);
        QFETCH(int, mostWelcomed);
        if (hard == 0) {
            hard = ownLimit().rlim_max;
            if (hard != RLIM_INFINITY && hard < softAfterStart)
                QSKIP("the hard limit on open files is too low to raise the soft one");
        }

        Host host;
        QCOMPARE(host.start(ini_, soft, hard), softAfterStart);
        std::vector<std::unique_ptr<TestTerminal>> welcomed;
        for (int i = 0; i < terminals; ++i) {
            auto t = std::make_unique<TestTerminal>(io_, port_);
            if (t->join() != 0) {
                welcomed.push_back(std::move(t));
                continue;
            }
            QVERIFY2(t->waitForEnd(), qPrintable(QString::number(i)));
            QCOMPARE(t->closeReason, std::optional(proto::CloseReason::ServerFull));
        }
        QVERIFY2(int(welcomed.size()) >= fewestWelcomed && int(welcomed.size()) <= mostWelcomed,
                 qPrintable(QString::number(welcomed.size())));
        QCOMPARE(host.number("count"), int(welcomed.size()));
        everyOneIsServed(host, welcomed);
        if (QTest::currentTestFailed())
            return;

        // Terminals that leave give their descriptors back to new ones, and
        // the one past the limit is refused again.
        welcomed.resize(welcomed.size() - 5);
        QVERIFY(waitUntil([&] { return host.number("count") == int(welcomed.size()); }));
        for (int i = 0; i < 5; ++i) {
            welcomed.push_back(std::make_unique<TestTerminal>(io_, port_));
            QVERIFY(welcomed.back()->join() != 0);
        }
        TestTerminal extra(io_, port_);
        QCOMPARE(extra.join(), uint16_t(0));
        QVERIFY(extra.waitForEnd());
        QCOMPARE(extra.closeReason, std::optional(proto::CloseReason::ServerFull));
        everyOneIsServed(host, welcomed);
    }

    // With not even the spare descriptor usable, the listener rests between
    // tries instead of spinning, the connected terminals are still served,
    // and the waiting connection is taken once descriptors are to be had.
    void noDescriptorAtAllRestsAndRecovers() {
        Host host;
        QCOMPARE(host.start(ini_, 64, 64), 64ull);
        std::vector<std::unique_ptr<TestTerminal>> welcomed;
        for (int i = 0; i < 5; ++i) {
            welcomed.push_back(std::make_unique<TestTerminal>(io_, port_));
            QVERIFY(welcomed.back()->join() != 0);
        }
        // Below every descriptor the host holds, the spare's too.
        QCOMPARE(host.ask("soft 3"), QByteArray("ok"));
        TestTerminal waiting(io_, port_);
        QVERIFY(waiting.connect());
        waiting.send(proto::Hello{proto::kVersion, 2, {}});
        const int cpuBefore = host.number("cpu");
        QVERIFY(!waiting.receive(1000ms));
        QVERIFY(!waiting.ended());
        const int cpuUsed = host.number("cpu") - cpuBefore;
        QVERIFY2(cpuUsed < 100, qPrintable(QStringLiteral("%1 ms of processor time").arg(cpuUsed)));
        everyOneIsServed(host, welcomed);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(host.ask("soft 64"), QByteArray("ok"));
        QVERIFY(waiting.expect<proto::Welcome>());
        QCOMPARE(host.number("count"), 6);
    }
};

QTEST_GUILESS_MAIN(TestTermlibDescriptors)
#include "tst_termlib_descriptors.moc"
