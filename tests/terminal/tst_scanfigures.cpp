// The live figures of the scans with a clock the test moves, and the
// terminals that came and went between two monitor ticks.

#include "terminal/ScanFigures.h"
#include "terminal/TerminalPresence.h"

#include <QTest>

using terminal::ScanFigures;
using terminal::TerminalPresence;

class TestScanFigures : public QObject {
    Q_OBJECT

    QDateTime now_;
    // Each ScanFigures made here reads now_ through the lambda on every query, so moving now_
    // moves its clock; the lambda captures this, so the figures must not outlive the test object.
    ScanFigures figures() {
        return ScanFigures([this] { return now_; });
    }

private Q_SLOTS:
    // Qt Test calls init before every test function, so each starts at 23:58:30 and
    // lastMinuteAndToday reaches midnight after 90 s.
    void init() { now_ = QDateTime(QDate(2024, 5, 10), QTime(23, 58, 30)); }

    // Scans leave the minute 60 s after they came; the share follows them;
    // the counts of the day start over at midnight.
    void lastMinuteAndToday() {
        ScanFigures f = figures();
        // The bool is whether the scan was found: two scans at 23:58:30, one found.
        f.record(1, true);
        f.record(1, false);
        now_ = now_.addSecs(30);
        // Two more at 23:59:00, both found, so 4 scans and 3 found in the minute.
        f.record(2, true);
        f.record(1, true);
        QCOMPARE(f.scansLastMinute(), 4);
        QCOMPARE(f.foundLastMinute(), 3);
        QCOMPARE(f.scansToday(1), 3);
        QCOMPARE(f.scansToday(2), 1);
        // Terminal 1 has three scans, terminal 2 one, and a terminal never seen counts 0.
        QCOMPARE(f.scansToday(7), 0);

        // At 23:59:29.999 the first two scans are 59.999 s old and still count.
        now_ = now_.addMSecs(29999);
        QCOMPARE(f.scansLastMinute(), 4);
        // One more millisecond makes them exactly 60 s old and they drop, so a scan of age 60 s is
        // outside the minute; the two found scans of 23:59:00 remain.
        now_ = now_.addMSecs(1);
        QCOMPARE(f.scansLastMinute(), 2);
        QCOMPARE(f.foundLastMinute(), 2);
        QCOMPARE(f.scansToday(1), 3); // 23:59:30

        now_ = now_.addSecs(30); // 00:00:00 of the next day
        // After midnight terminal 1's day count is 0 and this scan is terminal 2's only one; the
        // 23:59:00 scans are now 60 s old, so the minute holds just this unfound scan.
        f.record(2, false);
        QCOMPARE(f.scansToday(1), 0);
        QCOMPARE(f.scansToday(2), 1);
        QCOMPARE(f.scansLastMinute(), 1);
        QCOMPARE(f.foundLastMinute(), 0);
    }

    void statusLine_data() {
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("notFound");
        // A negative age makes loadedAt an invalid QDateTime, which the line shows as no table.
        QTest::addColumn<qint64>("ageSeconds"); // -1: no table
        QTest::addColumn<bool>("english");      // or other words, in another order
        QTest::addColumn<QString>("line");
        const QString prefix = QStringLiteral("Scans in the last minute: ");
        QTest::newRow("no scans, no table")
            << 0 << 0 << qint64(-1) << true
            << prefix + QStringLiteral("0  |  found: -  |  price table: not loaded");
        // Two of three is 66.67%, shown as 66%, so the share is cut, not rounded.
        QTest::newRow("two of three found, seconds")
            << 2 << 1 << qint64(45) << true
            << prefix +
                   QStringLiteral("3  |  found: 66%  |  price table: 3000 rows, loaded 45 s ago");
        // 125 s shows as 2 min; the 5 s are dropped.
        QTest::newRow("all found, minutes")
            << 4 << 0 << qint64(125) << true
            << prefix +
                   QStringLiteral("4  |  found: 100%  |  price table: 3000 rows, loaded 2 min ago");
        // 3 h 5 min 59 s shows as "3 h 05 min": minutes padded to two digits, seconds dropped.
        QTest::newRow("none found, hours")
            << 0 << 1 << qint64(3 * 3600 + 5 * 60 + 59) << true
            << prefix + QStringLiteral(
                            "1  |  found: 0%  |  price table: 3000 rows, loaded 3 h 05 min ago");
        // In the line template %1 is the scan count, %2 the share and %3 the table part, so
        // another language can order them freely; 1 of 2 found gives 50%.
        QTest::newRow("other words, no table")
            << 1 << 1 << qint64(-1) << false << QStringLiteral("[none] 50% of 2");
        QTest::newRow("other words, seconds")
            << 1 << 0 << qint64(45) << false << QStringLiteral("[45sec/3000] 100% of 1");
        QTest::newRow("other words, minutes")
            << 1 << 0 << qint64(125) << false << QStringLiteral("[2m/3000] 100% of 1");
        // The hours template gets hours as %1 and padded minutes as %2.
        QTest::newRow("other words, hours") << 1 << 0 << qint64(3 * 3600 + 5 * 60) << false
                                            << QStringLiteral("[05 past 3/3000] 100% of 1");
    }

    void statusLine() {
        QFETCH(int, found);
        QFETCH(int, notFound);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, english);
        QFETCH(QString, line);
        ScanFigures f = figures();
        if (!english)
            f.setTexts({.line = QStringLiteral("[%3] %2 of %1"),
                        .tableRows = QStringLiteral("%2/%1"),
                        .tableNotLoaded = QStringLiteral("none"),
                        .seconds = QStringLiteral("%1sec"),
                        .minutes = QStringLiteral("%1m"),
                        .hours = QStringLiteral("%2 past %1"),
                        .scansToday = QStringLiteral("%1 today")});
        // All scans go to terminal 1, so todayText(1) counts every one of them.
        for (int i = 0; i < found; ++i)
            f.record(1, true);
        for (int i = 0; i < notFound; ++i)
            f.record(1, false);
        // The table is taken as loaded ageSeconds before the current clock.
        const QDateTime loadedAt = ageSeconds < 0 ? QDateTime() : now_.addSecs(-ageSeconds);
        // 3000 is the row count the table part shows.
        QCOMPARE(f.statusLine(loadedAt, 3000), line);
        QCOMPARE(f.todayText(1), english ? QStringLiteral("Scans today: %1").arg(found + notFound)
                                         : QStringLiteral("%1 today").arg(found + notFound));
    }

    void terminalsComeAndGo() {
        TerminalPresence p;
        using C = TerminalPresence::Change;
        // TerminalPresence compares each tick's ids and addresses with the previous tick; nothing
        // before and nothing now gives no change.
        QCOMPARE(p.update({}, {}), std::vector<C>{});
        // Addresses come as "ip:port" and each change carries only the ip; true marks an arrival.
        QCOMPARE(p.update({5, 9}, {"10.0.0.5:5", "10.0.0.9:9"}),
                 (std::vector<C>{{5, "10.0.0.5", true}, {9, "10.0.0.9", true}}));
        // The same terminals in another order produce no change.
        QCOMPARE(p.update({9, 5}, {"10.0.0.9:9", "10.0.0.5:5"}), std::vector<C>{});
        // Terminal 5 is reported gone and 12 new, while 9, present in both ticks, is not reported.
        QCOMPARE(p.update({9, 12}, {"10.0.0.9:9", "10.0.0.12:12"}),
                 (std::vector<C>{{5, "10.0.0.5", false}, {12, "10.0.0.12", true}}));
        // An empty tick reports every remaining terminal as gone.
        QCOMPARE(p.update({}, {}),
                 (std::vector<C>{{9, "10.0.0.9", false}, {12, "10.0.0.12", false}}));
    }
};

QTEST_GUILESS_MAIN(TestScanFigures)
#include "tst_scanfigures.moc"
