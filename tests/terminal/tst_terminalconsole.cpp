// The console's widgets for the monitor and the poller: the twelve lamps on
// their pages, the connected-terminal list and the received log's model and
// list.

#include "FakeTerminalLibrary.h"
#include "terminal/ConnectedListBinding.h"
#include "terminal/ConsoleLamps.h"
#include "terminal/ReceivedLogModel.h"
#include "terminal/ReceivedLogView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace terminal;

class TestTerminalConsole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // createStatusLamps spreads the model's lamps over the pages it is given and returns them
    // indexed by shape number minus one.
    void lampsSitOnTheirPagesAndFollowTheModel() {
        QWidget configuration, wifi, messages;
        StatusLamps model;
        // A colour set before the lamps exist must show on them once they are created.
        model.setColor(3, LampColor::Yellow);
        const auto lamps = createStatusLamps({&configuration, &wifi, &messages}, model);

        // Expected page of each shape; a lamp is found by the object name "Shape<n>".
        const QList<QPair<QWidget *, QList<int>>> pages{
            {&messages, {1, 2, 3, 4, 12}}, {&configuration, {5, 6, 7, 8, 9}}, {&wifi, {10, 11}}};
        for (const auto &[page, shapes] : pages) {
            // Comparing the count also catches extra lamps placed on a page.
            QCOMPARE(page->findChildren<StatusLamp *>().size(), shapes.size());
            for (const int shape : shapes) {
                auto *lamp = page->findChild<StatusLamp *>(QStringLiteral("Shape%1").arg(shape));
                QVERIFY2(lamp, qPrintable(QStringLiteral("Shape%1").arg(shape)));
                QCOMPARE(lamp, lamps[static_cast<size_t>(shape - 1)]);
            }
        }
        QCOMPARE(lamps[2]->color(), LampColor::Yellow);

        // Changes after creation reach the lamps through the model; shape 10 is never set and
        // reads Green.
        model.setColor(3, LampColor::Green);
        model.setColor(11, LampColor::Yellow);
        QCOMPARE(lamps[2]->color(), LampColor::Green);
        QCOMPARE(lamps[10]->color(), LampColor::Yellow);
        QCOMPARE(lamps[9]->color(), LampColor::Green);

        // Drawn round in the lamp's colour: filled centre, empty corner.
        const QImage image = lamps[10]->grab().toImage();
        const QPoint centre(image.width() / 2, image.height() / 2);
        // Pure yellow at the centre; the corner outside the circle must differ from it.
        QCOMPARE(QColor(image.pixel(centre)), QColor(255, 255, 0));
        QVERIFY(QColor(image.pixel(0, 0)) != QColor(255, 255, 0));
        // The green lamp's centre is (0, 128, 0).
        QCOMPARE(QColor(lamps[9]->grab().toImage().pixel(centre)), QColor(0, 128, 0));
    }

    void listShowsTheTickAndHandsBackTheChoice() {
        testing_support::FakeTerminalLibrary lib;
        lib.connect(0, 100, 0xC0A80014);
        lib.connect(5, 105, 0xC0A80015);
        lib.connect(9, 109, 0xC0A80016);
        lib.table.NumSockConec = 3;
        // The monitor holds this variable and writes the chosen terminal id into it.
        int32_t selected = NoTerminal;
        ConnectedTerminalMonitor monitor(lib, selected);
        QListWidget list;
        new ConnectedListBinding(monitor, list);

        // Timer1Timer is one monitor tick; with nothing chosen the first row becomes current, so
        // selected takes slot 0's terminal, 100.
        monitor.Timer1Timer();
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(1)->text(), QStringLiteral("192.168.0.21:105"));
        QCOMPARE(list.currentRow(), 0);
        QCOMPARE(selected, 100);

        // The operator picks the last line: its terminal, not the slot's.
        list.setCurrentRow(2);
        // Choosing row 2 gives terminal 109, not slot number 9.
        QCOMPARE(selected, 109);
        QListWidgetItem *kept = list.item(2);
        monitor.Timer1Timer();
        QCOMPARE(list.currentRow(), 2);
        // A tick with the same terminals keeps the operator's row and the very same item object.
        QCOMPARE(list.item(2), kept); // unchanged lines are not rebuilt

        // An empty table empties the list, leaves no current row and sets selected back to
        // NoTerminal.
        lib.table = {};
        monitor.Timer1Timer();
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.currentRow(), -1);
        QCOMPARE(selected, NoTerminal);
    }

    void receivedLogKeepsTheNewestLines_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<QStringList>>("appends");
        QTest::addColumn<QStringList>("kept");

        QTest::newRow("below the limit")
            << 5 << QList<QStringList>{{"1", "2"}, {"3"}} << QStringList{"1", "2", "3"};
        QTest::newRow("past the limit")
            << 3 << QList<QStringList>{{"1", "2"}, {"3"}, {"4", "5"}} << QStringList{"3", "4", "5"};
        // Seven single appends go round a three-line ring twice.
        QTest::newRow("round the ring twice")
            << 3 << QList<QStringList>{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}}
            << QStringList{"5", "6", "7"};
        // One row plus five lines over a limit of 3 drops three, so "1", "2" and "3" go.
        QTest::newRow("one append longer than the log")
            << 3 << QList<QStringList>{{"1"}, {"2", "3", "4", "5", "6"}}
            << QStringList{"4", "5", "6"};
    }
    void receivedLogKeepsTheNewestLines() {
        QFETCH(int, limit);
        QFETCH(QList<QStringList>, appends);
        QFETCH(QStringList, kept);

        ReceivedLogModel log(limit);
        QSignalSpy inserted(&log, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&log, &QAbstractItemModel::rowsRemoved);
        int rows = 0;
        for (const QStringList &lines : appends) {
            // One step for the view per append: at most one removal, one insertion.
            inserted.clear();
            removed.clear();
            log.appendLines(lines);
            // Rows that must go, e.g. in "past the limit" the third append gives 3 + 2 - 3 = 2.
            const int dropped = std::max(0, rows + int(lines.size()) - limit);
            QCOMPARE(removed.size(), dropped > 0 ? 1 : 0);
            // Exactly one insertion, even when the append alone exceeds the limit.
            QCOMPARE(inserted.size(), 1);
            rows = log.rowCount();
        }
        QCOMPARE(log.lines(), kept);
        QCOMPARE(log.index(0, 0).data().toString(), kept.first());
        // Log lines cannot be edited through the model.
        QVERIFY(!(log.flags(log.index(0, 0)) & Qt::ItemIsEditable));

        log.clear();
        QCOMPARE(log.rowCount(), 0);
        log.appendLine(QStringLiteral("after"));
        QCOMPARE(log.lines(), QStringList{"after"});
        // A model made without a limit uses LogSink::MaxLines.
        QCOMPARE(ReceivedLogModel().maxLines(), LogSink::MaxLines);
    }

    void receivedLogListFollowsTheEndUnlessScrolledBack() {
        ReceivedLogModel log(50);
        ReceivedLogView view;
        view.setModel(&log);
        // Room for exactly ten rows inside the frame.
        view.resize(300, 10 * view.rowHeight() + 2 * view.frameWidth());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The text of the row at the top-left of the viewport, or an empty string where there is
        // none.
        const auto topLine = [&view] {
            return view.indexAt(QPoint(1, 1)).data().toString();
        };
        const auto lines = [](int from, int to) {
            QStringList l;
            for (int i = from; i < to; ++i)
                l << QStringLiteral("L%1").arg(i);
            return l;
        };

        log.appendLines(lines(0, 40));
        QVERIFY(view.followsEnd());
        // Forty lines, ten visible and following the end, put L30 on top.
        QCOMPARE(topLine(), QStringLiteral("L30"));

        // The scroll bar catches up within a refresh; scrolled back by the
        // operator, the same line stays on top while old lines are dropped.
        QTRY_COMPARE(view.verticalScrollBar()->maximum(), 30);
        // Scroll bar steps are rows here (maximum 30 = 40 - 10), so 20 puts L20 on top.
        view.verticalScrollBar()->setValue(20);
        log.appendLines(lines(40, 60));
        // 60 lines into a limit of 50 drop L0 to L9; L20 is now row 10 yet stays on top.
        QCOMPARE(log.lines().first(), QStringLiteral("L10"));
        QVERIFY(!view.followsEnd());
        QCOMPARE(topLine(), QStringLiteral("L20"));

        // Scrolling to the last row resumes following the end.
        view.scrollTo(log.index(log.rowCount() - 1, 0), QAbstractItemView::PositionAtBottom);
        log.appendLines(lines(60, 63));
        QVERIFY(view.followsEnd());
        // 63 lines leave L13 to L62; the last ten start at L53.
        QCOMPARE(topLine(), QStringLiteral("L53"));

        log.clear();
        QCOMPARE(topLine(), QString());
        log.appendLine(QStringLiteral("new"));
        QCOMPARE(topLine(), QStringLiteral("new"));
    }

    void receivedLogListCopiesTheSelectedLines() {
        ReceivedLogModel log;
        ReceivedLogView view;
        view.setModel(&log);
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        log.appendLines({"#111", "#222", "#bonus?3333", "Response: 0174", "#555"});
        QVERIFY(view.editTriggers() == QAbstractItemView::NoEditTriggers);

        // A click and a shift-click select the lines between.
        const auto at = [&](int row) {
            return view.visualRect(log.index(row, 0)).center();
        };
        // A click on row 1 and a shift-click on row 3 select rows 1 to 3; Ctrl+C copies them
        // joined by newlines.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3));
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("#222\n#bonus?3333\nResponse: 0174"));

        // Lines picked out of order are copied in the log's order.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(4));
        // Row 4 then Ctrl-clicked row 0 still give row 0's text first.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, at(0));
        QCOMPARE(view.selectedText(), QStringLiteral("#111\n#555"));

        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        // After Ctrl+A, copy() puts every line on the clipboard.
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), log.lines().join(u'\n'));
    }
};

QTEST_MAIN(TestTerminalConsole)
#include "tst_terminalconsole.moc"
