// The connected-terminal monitor against the in-process library: the walk
// over the table, the list lines, the keep-alives and the operator's choice.

#include "FakeTerminalLibrary.h"
#include "terminal/ConnectedTerminalMonitor.h"

#include <QTest>

using terminal::ConnectedTerminalMonitor;
using testing_support::FakeTerminalLibrary;

namespace {

// A terminal in a slot: identifier and address 10.0.<slot / 256>.<slot % 256>.
struct Entry {
    // Also fixes the address: connectAll writes 10.0.<slot / 256>.<slot % 256>.
    int slot;
    int32_t id;
};
using Entries = QList<Entry>;

// Zeroes the whole table, fills the given slots, then sets the connection count independently so a
// test can make it smaller or larger than the entries.
void connectAll(FakeTerminalLibrary &lib, const Entries &entries, int32_t count) {
    lib.table = {};
    for (const Entry &e : entries)
        lib.connect(e.slot, e.id, 0x0A000000u | static_cast<uint32_t>(e.slot));
    lib.table.NumSockConec = count;
}

QStringList callsStarting(const FakeTerminalLibrary &lib, const QString &prefix) {
    QStringList out;
    for (const QString &c : lib.calls())
        if (c.startsWith(prefix))
            out << c;
    return out;
}

} // namespace

// Lets Entries be a column of the data-driven tests below.
Q_DECLARE_METATYPE(Entries)

class TestConnectedTerminalMonitor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // selectedBefore and selectedAfter are the shared selection variable around one tick;
    // selectedLine is the highlighted line index, -1 for none.
    void tickWalksTheTable_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("selectedLine");
        QTest::addColumn<int>("selectedAfter");

        // Even with nothing connected the tick rewrites a stale choice (42 here).
        QTest::newRow("empty table clears the choice")
            << Entries{} << 0 << 42 << QStringList{} << -1 << -1;
        // The entry in slot 12 lies past the count: it must not be read.
        QTest::newRow("gaps, count reached at slot 9")
            << Entries{{0, 100}, {5, 105}, {9, 109}, {12, 112}} << 3 << -1
            << QStringList{"10.0.0.0:100", "10.0.0.5:105", "10.0.0.9:109"} << 0 << 100;
        // Ten announced but only two listed: the terminals in slots 1022 and 1023 must not show
        // up.
        QTest::newRow("count larger than the entries stops after slot 1021")
            << Entries{{0, 100}, {1021, 900}, {1022, 901}, {1023, 902}} << 10 << -1
            << QStringList{"10.0.0.0:100", "10.0.3.253:900"} << 0 << 100;
        QTest::newRow("selected terminal still listed keeps its line")
            << Entries{{0, 100}, {5, 105}, {9, 109}} << 3 << 109
            << QStringList{"10.0.0.0:100", "10.0.0.5:105", "10.0.0.9:109"} << 2 << 109;
        // 77 is in no slot, so the first listed terminal, 103 in slot 3, becomes the choice.
        QTest::newRow("selected terminal gone: first line and its terminal")
            << Entries{{3, 103}, {4, 104}} << 2 << 77 << QStringList{"10.0.0.3:103", "10.0.0.4:104"}
            << 0 << 103;
        QTest::newRow("count below the entries lists only that many")
            << Entries{{0, 100}, {1, 101}, {2, 102}} << 2 << 102
            << QStringList{"10.0.0.0:100", "10.0.0.1:101"} << 0 << 100;
    }
    void tickWalksTheTable() {
        QFETCH(Entries, entries);
        QFETCH(int, count);
        QFETCH(int, selectedBefore);
        QFETCH(QStringList, lines);
        QFETCH(int, selectedLine);
        QFETCH(int, selectedAfter);

        FakeTerminalLibrary lib;
        connectAll(lib, entries, count);
        int32_t selected = selectedBefore;
        // The monitor holds the selection by reference and writes the choice back into it.
        ConnectedTerminalMonitor monitor(lib, selected);
        int signals_ = 0;
        QObject::connect(&monitor, &ConnectedTerminalMonitor::listChanged,
                         [&](const QStringList &l, int line) {
                             ++signals_;
                             QCOMPARE(l, lines);
                             QCOMPARE(line, selectedLine);
                         });

        monitor.Timer1Timer();

        // The walk starts by asking the library for the table with mode 1.
        QCOMPARE(lib.calls().value(0), QStringLiteral("GetTabConectados(1)"));
        QCOMPARE(monitor.lines(), lines);
        QCOMPARE(monitor.selectedLine(), selectedLine);
        QCOMPARE(selected, selectedAfter);
        // Exactly one listChanged per tick, carrying the same lines and line index the getters
        // report.
        QCOMPARE(signals_, 1);
        // The monitor keeps a byte-for-byte copy of the table it read.
        QVERIFY(std::memcmp(&monitor.TabConec(), &lib.table, sizeof(TTABSOCK)) == 0);

        // One address and one keep-alive per listed line, in list order.
        QStringList keepAlives;
        for (const int32_t id : monitor.listedTerminals())
            keepAlives << QStringLiteral("bEnviaVivo(%1)").arg(id);
        QCOMPARE(callsStarting(lib, "bEnviaVivo"), keepAlives);
        // One address conversion per listed line, so unlisted slots are never turned into text.
        QCOMPARE(callsStarting(lib, "TCinet_ntoa").size(), lines.size());
    }

    void selectionFollowsTheTerminalAcrossSlots() {
        FakeTerminalLibrary lib;
        int32_t selected = terminal::NoTerminal;
        ConnectedTerminalMonitor monitor(lib, selected);

        connectAll(lib, {{2, 200}, {3, 300}}, 2);
        monitor.Timer1Timer();
        monitor.ListBConecClick(1);
        QCOMPARE(selected, 300);

        // 300 moves to slot 0 and 200 to slot 7, with a new terminal between.
        connectAll(lib, {{0, 300}, {4, 400}, {7, 200}}, 3);
        // Two ticks over the same table: the choice must stay put, not drift back to the first
        // line.
        for (int tick = 0; tick < 2; ++tick) {
            monitor.Timer1Timer();
            QCOMPARE(monitor.lines(),
                     QStringList({"10.0.0.0:300", "10.0.0.4:400", "10.0.0.7:200"}));
            QCOMPARE(monitor.selectedLine(), 0);
            QCOMPARE(selected, 300);
        }

        connectAll(lib, {{1, 400}, {7, 200}, {8, 300}}, 3);
        monitor.Timer1Timer();
        QCOMPARE(monitor.selectedLine(), 2);
        QCOMPARE(selected, 300);
    }

    void clickSelectsTheTerminalOnTheLine_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selectedAfter");

        // Lines: slot 0 -> 100, slot 5 -> 105, slot 9 -> 109; the tick chose 100.
        QTest::newRow("first line") << 0 << 100;
        QTest::newRow("line over a gap") << 1 << 105;
        QTest::newRow("last line, whose slot is past its index") << 2 << 109;
        // A click off the list leaves the tick's choice, 100, untouched.
        QTest::newRow("no line") << -1 << 100;
        QTest::newRow("beyond the list") << 3 << 100;
    }
    void clickSelectsTheTerminalOnTheLine() {
        QFETCH(int, index);
        QFETCH(int, selectedAfter);

        FakeTerminalLibrary lib;
        connectAll(lib, {{0, 100}, {5, 105}, {9, 109}}, 3);
        int32_t selected = terminal::NoTerminal;
        ConnectedTerminalMonitor monitor(lib, selected);
        monitor.Timer1Timer();

        monitor.ListBConecClick(index);
        QCOMPARE(selected, selectedAfter);

        // The next tick highlights the line that was clicked.
        monitor.Timer1Timer();
        // QList::value returns 0 for an index out of range, which matches no terminal here.
        QCOMPARE(monitor.listedTerminals().value(monitor.selectedLine()), selectedAfter);
    }

    void programWideChoiceStartsAtZero() {
        // The global the commands read; start-up turns it to NoTerminal.
        QCOMPARE(terminal::SelectedTerminal, 0);
        FakeTerminalLibrary lib;
        connectAll(lib, {{6, 600}}, 1);
        // Without a selection argument the monitor works on the global terminal::SelectedTerminal.
        ConnectedTerminalMonitor monitor(lib);
        terminal::SelectedTerminal = terminal::NoTerminal;
        monitor.Timer1Timer();
        QCOMPARE(terminal::SelectedTerminal, 600);
    }
};

QTEST_GUILESS_MAIN(TestConnectedTerminalMonitor)
#include "tst_connectedterminalmonitor.moc"
