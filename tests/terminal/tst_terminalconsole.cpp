// The console's widgets for the monitor and the poller: the twelve lamps on
// their pages, the connected-terminal list and the received log box.

#include "FakeTerminalLibrary.h"
#include "terminal/ConnectedListBinding.h"
#include "terminal/ConsoleLamps.h"
#include "terminal/MemoRecvLog.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

using namespace terminal;

class TestTerminalConsole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lampsSitOnTheirPagesAndFollowTheModel() {
        QWidget configuration, wifi, messages;
        StatusLamps model;
        model.setColor(3, LampColor::Yellow);
        const auto lamps = createStatusLamps({&configuration, &wifi, &messages}, model);

        const QList<QPair<QWidget *, QList<int>>> pages{
            {&messages, {1, 2, 3, 4, 12}}, {&configuration, {5, 6, 7, 8, 9}}, {&wifi, {10, 11}}};
        for (const auto &[page, shapes] : pages) {
            QCOMPARE(page->findChildren<StatusLamp *>().size(), shapes.size());
            for (const int shape : shapes) {
                auto *lamp = page->findChild<StatusLamp *>(QStringLiteral("Shape%1").arg(shape));
                QVERIFY2(lamp, qPrintable(QStringLiteral("Shape%1").arg(shape)));
                QCOMPARE(lamp, lamps[static_cast<size_t>(shape - 1)]);
            }
        }
        QCOMPARE(lamps[2]->color(), LampColor::Yellow);

        model.setColor(3, LampColor::Green);
        model.setColor(11, LampColor::Yellow);
        QCOMPARE(lamps[2]->color(), LampColor::Green);
        QCOMPARE(lamps[10]->color(), LampColor::Yellow);
        QCOMPARE(lamps[9]->color(), LampColor::Green);

        // Drawn round in the lamp's colour: filled centre, empty corner.
        const QImage image = lamps[10]->grab().toImage();
        const QPoint centre(image.width() / 2, image.height() / 2);
        QCOMPARE(QColor(image.pixel(centre)), QColor(255, 255, 0));
        QVERIFY(QColor(image.pixel(0, 0)) != QColor(255, 255, 0));
        QCOMPARE(QColor(lamps[9]->grab().toImage().pixel(centre)), QColor(0, 128, 0));
    }

    void listShowsTheTickAndHandsBackTheChoice() {
        testing_support::FakeTerminalLibrary lib;
        lib.connect(0, 100, 0xC0A80014);
        lib.connect(5, 105, 0xC0A80015);
        lib.connect(9, 109, 0xC0A80016);
        lib.table.NumSockConec = 3;
        int32_t selected = NoTerminal;
        ConnectedTerminalMonitor monitor(lib, selected);
        QListWidget list;
        new ConnectedListBinding(monitor, list);

        monitor.Timer1Timer();
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(1)->text(), QStringLiteral("192.168.0.21:105"));
        QCOMPARE(list.currentRow(), 0);
        QCOMPARE(selected, 100);

        // The operator picks the last line: its terminal, not the slot's.
        list.setCurrentRow(2);
        QCOMPARE(selected, 109);
        QListWidgetItem *kept = list.item(2);
        monitor.Timer1Timer();
        QCOMPARE(list.currentRow(), 2);
        QCOMPARE(list.item(2), kept); // unchanged lines are not rebuilt

        lib.table = {};
        monitor.Timer1Timer();
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.currentRow(), -1);
        QCOMPARE(selected, NoTerminal);
    }

    void memoKeepsTheLogsLines() {
        QPlainTextEdit memo;
        MemoRecvLog log(memo);
        QCOMPARE(memo.maximumBlockCount(), LogSink::MaxLines);
        log.appendLine(QStringLiteral("#7891234567890"));
        log.appendLine(QStringLiteral("Response: 0174"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("#7891234567890\nResponse: 0174"));
    }
};

QTEST_MAIN(TestTerminalConsole)
#include "tst_terminalconsole.moc"
