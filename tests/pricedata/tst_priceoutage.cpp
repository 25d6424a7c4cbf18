// The price service while loads fail, with the fetch and the clock in the
// test's hands: without the database the branch's last good table answers for
// a while, any other failure closes the table at once, a run of failures shows
// one box, the retries come sooner until a load succeeds, and the received log
// hears when the failures began, when the old table stopped answering and when
// the prices were loaded again.

#include "RecordingMessages.h"
#include "pricedata/DatabaseUnreachable.h"
#include "pricedata/PriceService.h"
#include "util/Error.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>

using namespace pricedata;
using namespace std::chrono_literals;

namespace {

enum class Fetch { Good, Unreachable, Broken };

// A service whose loads give a one-row table or fail as `fetch` says, and
// whose clock moves only when the test moves it. Its timers never fire on
// their own unless the test shortens them.
struct Fixture {
    std::atomic<Fetch> fetch{Fetch::Good};
    PriceService::Clock::time_point now{};
    QStringList log;
    testing_support::RecordingMessages boxes;
    PriceService service;

    explicit Fixture(std::chrono::milliseconds retry = 30min,
                     std::chrono::milliseconds stale = 5min, bool realClock = false)
        : service(options(retry, stale, realClock)) {
        service.setVFilialAtual(QStringLiteral("1"));
        QObject::connect(&service, &PriceService::logLine,
                         [this](const QString &line) { log << line; });
    }

    PriceService::Options options(std::chrono::milliseconds retry, std::chrono::milliseconds stale,
                                  bool realClock) {
        PriceService::Options o;
        o.refresh = 1h;
        o.retry = retry;
        o.staleLimit = stale;
        if (!realClock)
            o.now = [this] {
                return now;
            };
        o.fetch = [this](FbConnection &, const QString &filial, std::size_t, std::size_t) {
            switch (fetch.load()) {
            case Fetch::Unreachable:
                throw DatabaseUnreachable(QStringLiteral("database shutdown"));
            case Fetch::Broken:
                throw util::Error(QStringLiteral("conversion error"));
            case Fetch::Good:
                break;
            }
            PriceTableBuilder b;
            b.add(10000, "Produto", "0001", "1-TABELA " + filial.toLatin1());
            return b.finish();
        };
        return o;
    }

    // One refresh as the timer runs it; returns its error.
    QString refresh() {
        QSignalSpy done(&service, &PriceService::loadFinished);
        service.AtualizaPrecos();
        if (!done.wait(10000))
            return QStringLiteral("the load did not finish");
        return done.at(0).at(0).toString();
    }

    bool answers() const { return service.table()->isOpen(); }
};

} // namespace

class TestPriceOutage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oldTableAnswersWhileTheDatabaseIsAway() {
        Fixture f;
        f.service.AtualizaPrecosAndWait();
        const auto good = f.service.table();
        QCOMPARE(f.service.TimerAtualizaPrecos()->interval(), 3600000);

        // The first failure: one box, one line, the old table answers on and
        // the retries come sooner.
        f.now += 1min;
        f.fetch = Fetch::Unreachable;
        QCOMPARE(f.refresh(), QStringLiteral("database shutdown"));
        QCOMPARE(f.service.table(), good);
        QVERIFY(f.service.table()->find(QStringLiteral("0001")) >= 0);
        QVERIFY(f.service.isFailing());
        QVERIFY(f.service.TimerAtualizaPrecos()->isActive());
        QCOMPARE(f.service.TimerAtualizaPrecos()->interval(), 1800000);
        QCOMPARE(f.boxes.shown.size(), 1);
        QVERIFY(f.boxes.shown.at(0).contains(QStringLiteral("database shutdown")));
        QCOMPARE(f.log.size(), 1);
        QVERIFY2(f.log.at(0).contains(QStringLiteral("Loading the prices failed: database "
                                                     "shutdown. Answering from the price table")),
                 qPrintable(f.log.at(0)));

        f.now += 3min + 59s;
        QVERIFY(!f.refresh().isEmpty());
        QVERIFY(f.answers());
        QCOMPARE(f.boxes.shown.size(), 1);
        QCOMPARE(f.log.size(), 1);

        // Five minutes after its load the old table is closed.
        f.now += 1s;
        QVERIFY(!f.refresh().isEmpty());
        QVERIFY(!f.answers());
        QVERIFY_THROWS_EXCEPTION(util::Error, f.service.table()->find(QStringLiteral("0001")));
        QCOMPARE(f.log.size(), 2);
        QVERIFY(f.log.at(1).contains(QStringLiteral("Stopped answering from the price table")));
        f.now += 1min;
        QVERIFY(!f.refresh().isEmpty());
        QCOMPARE(f.log.size(), 2);
        QCOMPARE(f.boxes.shown.size(), 1);

        // Back: answers and the usual period return, and a new run shows a new box.
        f.fetch = Fetch::Good;
        QCOMPARE(f.refresh(), QString());
        QVERIFY(f.answers());
        QVERIFY(!f.service.isFailing());
        QCOMPARE(f.service.TimerAtualizaPrecos()->interval(), 3600000);
        QCOMPARE(f.log.size(), 3);
        QVERIFY(f.log.at(2).contains(QStringLiteral("Prices loaded again")));
        f.fetch = Fetch::Unreachable;
        QVERIFY(!f.refresh().isEmpty());
        QVERIFY(f.answers());
        QCOMPARE(f.boxes.shown.size(), 2);
        QCOMPARE(f.log.size(), 4);
    }

    void otherFailuresCloseTheTableAtOnce_data() {
        QTest::addColumn<bool>("loadedBefore");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<int>("fetch");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("line"); // how the log line ends

        const int unreachable = int(Fetch::Unreachable);
        const int broken = int(Fetch::Broken);
        QTest::newRow("database away")
            << true << "1" << unreachable << true
            << R"(shutdown\. Answering from the price table loaded at [\d/]{10} [\d:]{8}\.$)";
        QTest::newRow("statement fails")
            << true << "1" << broken << false << R"(conversion error\. Price table closed\.$)";
        QTest::newRow("database away, another branch")
            << true << "2" << unreachable << false << R"(shutdown\. Price table closed\.$)";
        QTest::newRow("database away, no table yet")
            << false << "1" << unreachable << false << R"(failed: database shutdown\.$)";
    }
    void otherFailuresCloseTheTableAtOnce() {
        QFETCH(bool, loadedBefore);
        QFETCH(QString, branch);
        QFETCH(int, fetch);
        QFETCH(bool, answers);
        QFETCH(QString, line);

        Fixture f;
        if (loadedBefore)
            f.service.AtualizaPrecosAndWait();
        f.service.setVFilialAtual(branch);
        f.fetch = Fetch(fetch);
        QVERIFY(!f.refresh().isEmpty());
        QCOMPARE(f.answers(), answers);
        QCOMPARE(f.boxes.shown.size(), 1);
        QCOMPARE(f.log.size(), 1);
        QVERIFY2(QRegularExpression(line).match(f.log.at(0)).hasMatch(), qPrintable(f.log.at(0)));
    }

    void startUpFailureIsTheCallersToShow() {
        Fixture f(20ms);
        f.fetch = Fetch::Unreachable;
        QVERIFY_THROWS_EXCEPTION(util::Error, f.service.AtualizaPrecosAndWait());
        QCOMPARE(f.boxes.shown, QStringList());
        QVERIFY(f.service.isFailing());
        QCOMPARE(f.log.size(), 1);

        // The retries run on their own until one succeeds, without more boxes.
        QSignalSpy done(&f.service, &PriceService::loadFinished);
        QTRY_VERIFY(done.size() >= 2);
        f.fetch = Fetch::Good;
        QTRY_VERIFY(f.answers());
        QVERIFY(!f.service.isFailing());
        QCOMPARE(f.service.TimerAtualizaPrecos()->interval(), 3600000);
        QCOMPARE(f.boxes.shown, QStringList());
        QCOMPARE(f.log.size(), 2);
    }

    void oldTableClosesOnTimeWithoutWaitingForARetry() {
        Fixture f(1h, 200ms, true);
        f.service.AtualizaPrecosAndWait();
        f.fetch = Fetch::Unreachable;
        QVERIFY(!f.refresh().isEmpty());
        QTRY_VERIFY(!f.answers());
        QCOMPARE(f.log.size(), 2);
        QVERIFY(f.log.at(1).contains(QStringLiteral("Stopped answering")));
    }
};

QTEST_GUILESS_MAIN(TestPriceOutage)
#include "tst_priceoutage.moc"
