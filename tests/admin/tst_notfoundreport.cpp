// The not-found report: counting and order, codes found after a price load,
// the capacity, the CSV, its file across a restart and the daily CSV.

#include "TestFiles.h"
#include "admin/NotFoundReport.h"
#include "pricedata/PriceTable.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using admin::NotFoundReport;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Every scan time in these tests is an offset from this fixed moment, so listed() can print first
// and last sightings as whole minutes after it.
const QDateTime Start(QDate(2026, 12, 13), QTime(8, 0));

// Scans written "code@terminal@minute" (minutes after Start), one per item.
void scan(NotFoundReport &report, const QStringList &scans) {
    // Each item must split into exactly three '@' fields, so a code written here can never itself
    // contain '@'; an empty code is written as "@1@0".
    for (const QString &s : scans) {
        const QStringList p = s.split(QLatin1Char('@'));
        // The minute becomes seconds after Start, so "0789@2@5" records code 0789 from terminal 2
        // at Start plus 300 s.
        report.record(p[0], p[1].toInt(), Start.addSecs(60 * p[2].toInt()));
    }
}

// The entries written "code count first-last terminal" (minutes after Start).
QStringList listed(const NotFoundReport &report) {
    QStringList out;
    // The order of entries() is what the tests compare. For example, an entry first seen at Start
    // and last at Start plus 540 s, counted 3 times, last from terminal 3, prints "0789 3 0-9 3".
    for (const NotFoundReport::Entry &e : report.entries())
        out << QStringLiteral("%1 %2 %3-%4 %5")
                   .arg(e.code)
                   .arg(e.count)
                   .arg(Start.secsTo(e.first) / 60)
                   .arg(Start.secsTo(e.last) / 60)
                   .arg(e.lastTerminal);
    return out;
}

// Every code becomes a product with the same price, description and price-list name, so only the
// codes matter to dropFound; codes here are ASCII, so toLatin1 keeps them unchanged.
pricedata::PriceTable tableOf(const QStringList &codes) {
    pricedata::PriceTableBuilder builder;
    for (const QString &code : codes)
        builder.add(990, "PRODUTO", code.toLatin1(), "1-VAREJO");
    return builder.finish();
}

} // namespace

class TestNotFoundReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix the order of entries(): higher count first, then the later last sighting, then
    // the code in ascending order. Codes are compared exactly as recorded.
    void countsAndOrder_data() {
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<QStringList>("expected");
        // Three scans at minutes 0, 5 and 9 from terminals 1, 2 and 3 give count 3, first 0, last
        // 9 and last terminal 3.
        QTest::newRow("one code counted, first and last time, last terminal")
            << QStringList{"0789@1@0", "0789@2@5", "0789@3@9"} << QStringList{"0789 3 0-9 3"};
        QTest::newRow("most frequent first")
            << QStringList{"a@1@0", "b@1@1", "b@1@2", "c@1@3", "c@1@4", "c@1@5"}
            << QStringList{"c 3 3-5 1", "b 2 1-2 1", "a 1 0-0 1"};
        QTest::newRow("equal counts: most recently seen first")
            << QStringList{"x@1@0", "y@2@1", "x@3@2"} << QStringList{"x 2 0-2 3", "y 1 1-1 2"};
        // All three have count 1 and were last seen at minute 0, so only the code decides: a, b,
        // c.
        QTest::newRow("equal counts and times: by code")
            << QStringList{"b@1@0", "c@1@0", "a@1@0"}
            << QStringList{"a 1 0-0 1", "b 1 0-0 1", "c 1 0-0 1"};
        // No trimming, case folding or number reading is applied, so all five are distinct with
        // count 1 and are ordered by last sighting, minute 4 down to minute 0.
        QTest::newRow("codes differ by case, leading zeros and spaces")
            << QStringList{"abc@1@0", "ABC@1@1", "789@1@2", "0789@1@3", " 789@1@4"}
            << QStringList{" 789 1 4-4 1", "0789 1 3-3 1", "789 1 2-2 1", "ABC 1 1-1 1",
                           "abc 1 0-0 1"};
        // The scan splits to an empty code, which record() ignores, so the report stays empty and
        // size() is 0.
        QTest::newRow("an empty code is not counted") << QStringList{"@1@0"} << QStringList{};
    }
    void countsAndOrder() {
        QFETCH(QStringList, scans);
        QFETCH(QStringList, expected);
        NotFoundReport report;
        scan(report, scans);
        QCOMPARE(listed(report), expected);
        // size() must agree with the number of listed entries.
        QCOMPARE(report.size(), expected.size());
    }

    // With capacity 3, a new code arriving at a full report evicts the entry that would sort last:
    // lowest count, and among equal counts the one seen longest ago. Every eviction adds one to
    // droppedCodes().
    void capacity_data() {
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("dropped");
        // When d arrives, the report holds a (2), b (1) and c (2). b has the lowest count and
        // goes. What is left sorts as c (2, last at 4), a (2, last at 1), then d (1).
        QTest::newRow("the least frequent goes")
            << QStringList{"a@1@0", "a@1@1", "b@1@2", "c@1@3", "c@1@4", "d@1@5"}
            << QStringList{"c", "a", "d"} << 1;
        // b, a and c each have count 1 when d arrives, and b was last seen earliest (minute 0), so
        // b goes.
        QTest::newRow("the longest unseen among equals goes")
            << QStringList{"b@1@0", "a@1@1", "c@1@2", "d@1@3"} << QStringList{"d", "c", "a"} << 1;
        // When d arrives, a, b and c all have count 2, and a was last seen earliest, so a goes.
        // When e arrives, d has count 1, the lowest, so the code that has just entered goes too,
        // and two codes are dropped in total.
        QTest::newRow("a new code enters a list of frequent ones")
            << QStringList{"a@1@0", "a@1@1", "b@1@2", "b@1@3", "c@1@4", "c@1@5", "d@1@6", "e@1@7"}
            << QStringList{"c", "b", "e"} << 2;
        // Repeated scans of codes already held only update their entries; all end at count 2 and
        // sort by last sighting: c (5), b (4), a (3).
        QTest::newRow("a known code drops nothing")
            << QStringList{"a@1@0", "b@1@1", "c@1@2", "a@1@3", "b@1@4", "c@1@5"}
            << QStringList{"c", "b", "a"} << 0;
    }
    void capacity() {
        QFETCH(QStringList, scans);
        QFETCH(QStringList, kept);
        QFETCH(int, dropped);
        NotFoundReport report(3);
        scan(report, scans);
        QStringList codes;
        for (const auto &e : report.entries())
            codes << e.code;
        QCOMPARE(codes, kept);
        QCOMPARE(report.droppedCodes(), dropped);
        // clear() empties the entries and also resets the dropped counter.
        report.clear();
        QCOMPARE(report.size(), 0);
        QCOMPARE(report.droppedCodes(), 0);
    }

    // "frequente" is scanned twice, then a million distinct 13-digit codes are recorded once each,
    // one second apart. Each new code evicts the oldest count-1 entry, so "frequente" stays in
    // first place and the rest are the newest codes.
    void millionDistinctCodesStayBounded() {
        NotFoundReport report;
        scan(report, {"frequente@1@0", "frequente@2@1"});
        const int distinct = 1000000;
        for (int i = 0; i < distinct; ++i)
            report.record(QString::number(i).rightJustified(13, QLatin1Char('0')), 7,
                          Start.addSecs(120 + i));
        QCOMPARE(report.size(), NotFoundReport::DefaultCapacity);
        // Distinct codes recorded are distinct plus one, and DefaultCapacity of them are kept;
        // every other code was dropped.
        QCOMPARE(report.droppedCodes(), distinct + 1 - NotFoundReport::DefaultCapacity);
        const auto entries = report.entries();
        QCOMPARE(entries.front().code, QStringLiteral("frequente"));
        // The rest are the newest codes, newest first.
        QCOMPARE(entries[1].code, QStringLiteral("0000000999999"));
        // The kept count-1 codes are the last DefaultCapacity minus 1 numbers, up to 999999. The
        // oldest of them, at the back, is therefore distinct minus DefaultCapacity plus 1.
        QCOMPARE(entries.back().code,
                 QString::number(distinct - NotFoundReport::DefaultCapacity + 1)
                     .rightJustified(13, QLatin1Char('0')));

        // A file of more codes than the capacity loads within it.
        NotFoundReport small(100);
        // Parsing into a report of capacity 100 applies the same eviction, so "frequente" still
        // leads. The dropped count read from the text grows by the DefaultCapacity minus 100
        // entries that did not fit.
        small.parse(report.serialize());
        QCOMPARE(small.size(), 100);
        QCOMPARE(small.droppedCodes(),
                 report.droppedCodes() + NotFoundReport::DefaultCapacity - 100);
        QCOMPARE(small.entries().front().code, QStringLiteral("frequente"));
    }

    // dropFound removes every entry whose code equals, exactly, a code in the table and returns
    // how many it removed.
    void dropFound_data() {
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<QStringList>("tableCodes");
        QTest::addColumn<QStringList>("left");
        // Only 222 was both scanned and in the table; 999 was never scanned and changes nothing.
        // Two entries remain, ordered by last sighting.
        QTest::newRow("found codes drop out, others stay")
            << QStringList{"111@1@0", "222@1@1", "333@1@2"} << QStringList{"222", "999"}
            << QStringList{"333", "111"};
        // "0789" against "789", "abc" against "ABC" and "12 " against "12" all differ, so nothing
        // is removed.
        QTest::newRow("exact match only")
            << QStringList{"0789@1@0", "abc@1@1", "12 @1@2"} << QStringList{"789", "ABC", "12"}
            << QStringList{"12 ", "abc", "0789"};
        QTest::newRow("all found")
            << QStringList{"1@1@0", "2@1@1"} << QStringList{"2", "1"} << QStringList{};
    }
    void dropFound() {
        QFETCH(QStringList, scans);
        QFETCH(QStringList, tableCodes);
        QFETCH(QStringList, left);
        NotFoundReport report;
        scan(report, scans);
        // Every scan in these rows has its own code, so the number removed is scans minus entries
        // left.
        QCOMPARE(report.dropFound(tableOf(tableCodes)), scans.size() - left.size());
        QStringList codes;
        for (const auto &e : report.entries())
            codes << e.code;
        QCOMPARE(codes, left);
    }

    void closedTableDropsNothing() {
        NotFoundReport report;
        scan(report, {"1@1@0"});
        // With the table from PriceTable::closed(), dropFound removes nothing and returns 0.
        QCOMPARE(report.dropFound(pricedata::PriceTable::closed()), 0);
        QCOMPARE(report.size(), 1);
    }

    // The CSV starts with the UTF-8 byte order mark and a header row. Fields are separated by ';'
    // and lines end in CRLF. Codes are always quoted, with inner quotes doubled. Times are written
    // as yyyy-MM-dd HH:mm:ss, and rows follow the report's order.
    void csvBytes() {
        NotFoundReport report;
        // 0001234, scanned at minutes 0 and 61, leads with count 2, 08:00 to 09:01, terminal 4.
        // The two count-1 codes follow by last sighting: minute 5 before minute 2. The ';' in
        // ab"c;d stays inside its quoted field.
        scan(report, {"0001234@3@0", "0001234@4@61", "ab\"c;d@12@5", "7890000000017@1@2"});
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "C\xC3\xB3"
            "digo;Leituras;Primeira vez;\xC3\x9Altima vez;\xC3\x9Altimo terminal\r\n"
            "\"0001234\";2;2026-12-13 08:00:00;2026-12-13 09:01:00;4\r\n"
            "\"ab\"\"c;d\";1;2026-12-13 08:05:00;2026-12-13 08:05:00;12\r\n"
            "\"7890000000017\";1;2026-12-13 08:02:00;2026-12-13 08:02:00;1\r\n";
        QCOMPARE(report.toCsv(), expected);
        // An empty report still gives the byte order mark and the header row.
        QCOMPARE(
            NotFoundReport().toCsv(),
            QByteArray("\xEF\xBB\xBF"
                       "C\xC3\xB3"
                       "digo;Leituras;Primeira vez;\xC3\x9Altima vez;\xC3\x9Altimo terminal\r\n"));
    }

    // With capacity 3, y arrives while 0789 (2), x (1, minute 1) and the odd code (1, minute 2)
    // are held, so x is dropped. The odd code carries ';', "%20", a newline and non-ASCII letters
    // through save and load.
    void restartKeepsTheCounts() {
        QTemporaryDir dir;
        const QString path = dir.filePath(NotFoundReport::fileName());
        NotFoundReport before(3);
        scan(before, {"0789@1@0", "0789@5@3", "x@1@1", "Pão de açúcar;%20\n2@2@2", "y@1@4"});
        QCOMPARE(before.droppedCodes(), 1);
        before.save(path);
        // Title, dropped count and one line a code.
        QCOMPARE(readFile(path).count('\n'), 5);

        NotFoundReport after(3);
        after.load(path);
        // Counts, first and last times and terminals come back identical, and so does the order.
        QCOMPARE(listed(after), listed(before));
        QVERIFY(listed(after).contains(QStringLiteral("Pão de açúcar;%20\n2 1 2-2 2")));
        QCOMPARE(after.droppedCodes(), 1);
        scan(after, {"0789@6@7"});
        // Counting continues from the loaded entry: 2 plus one scan gives 3, the first time stays
        // 0, the last becomes 7 and the terminal becomes 6.
        QCOMPARE(listed(after).first(), QStringLiteral("0789 3 0-7 6"));

        // No file yet: an empty report.
        after.load(dir.filePath(QStringLiteral("nenhum.txt")));
        QCOMPARE(after.size(), 0);
    }

    void garbageInTheFileIsSkipped() {
        // Times in the file are ISO 8601 with an explicit UTC offset, so t1 and t2 are Start and
        // Start plus one minute written that way.
        const QByteArray t1 =
            Start.toOffsetFromUtc(Start.offsetFromUtc()).toString(Qt::ISODate).toLatin1();
        const QByteArray t2 = Start.addSecs(60)
                                  .toOffsetFromUtc(Start.offsetFromUtc())
                                  .toString(Qt::ISODate)
                                  .toLatin1();
        // Fields are count;first;last;terminal;code, and the code is everything after the fourth
        // ';' (so "a;b"). Lines with a count of zero or less, a non-numeric count, a bad date, a
        // non-numeric terminal, an empty code or too few fields are skipped. Header-like and blank
        // lines are also skipped, as are non-numeric dropped counts. CRLF, LF and a last line
        // without an end are all accepted.
        const QList<QByteArray> lines{"naoencontrados;1\r\n",
                                      "descartados;12\r\n",
                                      "\r\n",
                                      "lixo\r\n",
                                      QByteArray("\x00\xff\xfe;;;;\r\n", 9),
                                      "3;" + t1 + ";" + t2 + ";7;111\r\n",
                                      "0;" + t1 + ";" + t2 + ";7;zero\r\n",
                                      "-2;" + t1 + ";" + t2 + ";7;negativo\r\n",
                                      "x;" + t1 + ";" + t2 + ";7;contagem\r\n",
                                      "1;ontem;" + t2 + ";7;data\r\n",
                                      "1;" + t1 + ";" + t2 + ";sete;terminal\r\n",
                                      "1;" + t1 + ";" + t2 + ";7;\r\n",
                                      "1;" + t1 + ";" + t2 + "\r\n",
                                      "2;" + t2 + ";" + t2 + ";9;111\n",
                                      "1;" + t1 + ";" + t1 + ";4;a;b\n",
                                      "descartados;muitos\n",
                                      "1;" + t1 + ";" + t1 + ";4;sem fim de linha"};
        const QByteArray bytes = lines.join();
        NotFoundReport report;
        report.parse(bytes);
        // The two lines for 111 merge: 3 plus 2 gives 5, the first time is t1 (minute 0), the last
        // is t2 (minute 1), and terminal 9 comes from the second line.
        QCOMPARE(listed(report),
                 (QStringList{"111 5 0-1 9", "a;b 1 0-0 4", "sem fim de linha 1 0-0 4"}));
        // "descartados;muitos" is not a number, so the earlier value 12 stands.
        QCOMPARE(report.droppedCodes(), 12);

        // An unreadable file leaves the report as it was.
        QTemporaryDir dir;
        // Loading a directory throws util::Error before anything is replaced, so the three parsed
        // entries survive.
        QVERIFY_THROWS_EXCEPTION(util::Error, report.load(dir.path()));
        QCOMPARE(report.size(), 3);
    }

    // Thirty older daily files and one unrelated log are planted. Writing today's CSV must leave
    // the file from 29 days back and the log, and delete the one from 30 days back.
    void dailyCsvUnderLogs() {
        QTemporaryDir dir;
        const QString logs = dir.filePath(QStringLiteral("logs"));
        const QDate today(2026, 12, 13);
        for (int back = 1; back <= 30; ++back)
            writeFile(QDir(logs).filePath(NotFoundReport::dailyCsvName(today.addDays(-back))), "x");
        writeFile(QDir(logs).filePath(QStringLiteral("servidor-2020-01-01.log")), "y");
        NotFoundReport report;
        scan(report, {"0789@1@0"});
        const QString path = admin::writeDailyNotFoundCsv(report, logs, today);
        QCOMPARE(path, QDir(logs).filePath(QStringLiteral("naoencontrados-2026-12-13.csv")));
        // The daily file holds exactly the bytes of toCsv().
        QCOMPARE(readFile(path), report.toCsv());
        QVERIFY(
            !QFile::exists(QDir(logs).filePath(NotFoundReport::dailyCsvName(today.addDays(-30)))));
        QVERIFY(
            QFile::exists(QDir(logs).filePath(NotFoundReport::dailyCsvName(today.addDays(-29)))));
        QVERIFY(QFile::exists(QDir(logs).filePath(QStringLiteral("servidor-2020-01-01.log"))));
    }
};

QTEST_GUILESS_MAIN(TestNotFoundReport)
#include "tst_notfoundreport.moc"
