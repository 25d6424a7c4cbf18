// The event poller against the in-process library: what one tick takes, in
// which order it hands things on, the log lines and the lamps it turns green.

#include "FakeTerminalLibrary.h"
#include "ReceivedLog.h"
#include "RecordingMessages.h"
#include "terminal/EventPoller.h"
#include "util/Error.h"

#include <QTest>

using terminal::EventPoller;
using terminal::LampColor;
using terminal::StatusLamps;
using testing_support::FakeTerminalLibrary;

namespace {

// Everything the poller hands out, in one trace: handler calls, log lines
// ("log:...") and lamp changes ("Shape<n> green").
class Recorder final : public terminal::TerminalEventHandler, public terminal::LogSink {
public:
    QStringList trace;
    QString failBarcode; // AnswerBarcode raises for this code

    void AnswerBarcode(int32_t terminal, const QString &code) override {
        if (code == failBarcode)
            throw util::Error(QStringLiteral("Tabela de preços fechada."));
        trace << QStringLiteral("AnswerBarcode(%1,%2)").arg(terminal).arg(code);
    }
    void AnswerCardCode(int32_t terminal, const QString &code) override {
        trace << QStringLiteral("AnswerCardCode(%1,%2)").arg(terminal).arg(code);
    }
    void ParamReceived(const TParamRec &r) override { record("Param", r.Terminal); }
    void UpdConfigReceived(const TUpdConfigRec &r) override { record("UpdConfig", r.Terminal); }
    void WlanConfigReceived(const TWlanConfigRec &r) override { record("WlanConfig", r.Terminal); }
    void MacAddrReceived(const TMacAddrRec &r) override { record("MacAddr", r.Terminal); }
    void ConfigReceived(const TConfigRec &r) override { record("Config", r.Terminal); }
    void StartImageUpdate(int32_t terminal) override {
        trace << QStringLiteral("StartImageUpdate(%1)").arg(terminal);
    }
    void appendLine(const QString &line) override { trace << QStringLiteral("log:") + line; }

private:
    void record(const char *kind, int32_t terminal) {
        trace << QStringLiteral("%1Received(%2)").arg(QLatin1String(kind)).arg(terminal);
    }
};

// A poller over a fake library with every lamp yellow, so each change shows.
struct Fixture {
    FakeTerminalLibrary lib;
    Recorder out;
    StatusLamps lamps;
    EventPoller poller{lib, out, lamps, out};

    Fixture() {
        for (int shape = 1; shape <= StatusLamps::Count; ++shape)
            lamps.setColor(shape, LampColor::Yellow);
        QObject::connect(&lamps, &StatusLamps::colorChanged, [this](int shape, LampColor c) {
            out.trace << QStringLiteral("Shape%1 %2")
                             .arg(shape)
                             .arg(c == LampColor::Green ? "green" : "yellow");
        });
    }
};

using Replies = QList<QPair<int, int>>; // terminal, code

const QStringList emptyTickCalls{"bReceiveBarcode",   "bReceiveCardCode",   "bReceiveParam",
                                 "bReceiveUpdConfig", "bReceiveWlanConfig", "bReceiveMacAddrConfig",
                                 "bReceiveConfig",    "GetResponseCtr"};

} // namespace

class TestEventPoller : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tickHandsOnAndLogs_data() {
        QTest::addColumn<QByteArray>("barcode");
        QTest::addColumn<int>("barcodeCount");
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<int>("cardCount");
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<QStringList>("trace");

        const QByteArray none;
        QTest::newRow("bar code answered, then logged")
            << QByteArray("7891234567890") << -1 << none << 0 << Replies{}
            << QStringList{"AnswerBarcode(3,7891234567890)", "log:#7891234567890"};
        QTest::newRow("bar code with count 0 is nothing")
            << QByteArray("7891234567890") << 0 << none << 0 << Replies{} << QStringList{};
        QTest::newRow("bar code in windows-1252")
            << QByteArray("P\xC3\xC7O") << -1 << none << 0 << Replies{}
            << QStringList{QString::fromUtf8("AnswerBarcode(3,PÃÇO)"),
                           QString::fromUtf8("log:#PÃÇO")};
        QTest::newRow("card count 5: logged, then answered")
            << none << 0 << QByteArray("12345") << 5 << Replies{}
            << QStringList{"log:#bonus?512345", "AnswerCardCode(4,12345)"};
        QTest::newRow("card count 12 shows the character 48 + 12")
            << none << 0 << QByteArray("12345") << 12 << Replies{}
            << QStringList{"log:#bonus?<12345", "AnswerCardCode(4,12345)"};
        QTest::newRow("card with a count past any character")
            << none << 0 << QByteArray("9") << 0x7FFFFFFF << Replies{}
            << QStringList{QStringLiteral("log:#bonus?") + QChar(QChar::ReplacementCharacter) +
                               u'9',
                           "AnswerCardCode(4,9)"};
        QTest::newRow("bar code and card in one tick")
            << QByteArray("111") << -1 << QByteArray("222") << 3 << Replies{}
            << QStringList{"AnswerBarcode(3,111)", "log:#111", "log:#bonus?3222",
                           "AnswerCardCode(4,222)"};
        QTest::newRow("372 then 999")
            << none << 0 << none << 0 << Replies{{1, 372}, {1, 999}}
            << QStringList{"Shape1 green", "log:Response: 0174", "log:Response: 03E7"};
        QTest::newRow("every other lamp reply")
            << none << 0 << none << 0
            << Replies{{1, 370}, {1, 374}, {1, 378}, {1, 386}, {1, 388}, {1, 400}}
            << QStringList{"Shape4 green",       "log:Response: 0172", "Shape2 green",
                           "log:Response: 0176", "Shape3 green",       "log:Response: 017A",
                           "Shape9 green",       "log:Response: 0182", "Shape6 green",
                           "log:Response: 0184", "Shape11 green",      "log:Response: 0190"};
        QTest::newRow("390 then 5: one line, the status not dispatched")
            << none << 0 << none << 0 << Replies{{2, 390}, {2, 5}}
            << QStringList{"log:Response: 0186/05"};
        QTest::newRow("390 then 372: the status is not a lamp reply")
            << none << 0 << none << 0 << Replies{{2, 390}, {2, 372}, {2, 300}}
            << QStringList{"log:Response: 0186/174", "log:Response: 012C"};
        QTest::newRow("390 last") << none << 0 << none << 0 << Replies{{2, 390}}
                                  << QStringList{"log:Response: 0186"};
        QTest::newRow("code 0 writes nothing")
            << none << 0 << none << 0 << Replies{{2, 0}} << QStringList{};
        QTest::newRow("392 for terminal 7")
            << none << 0 << none << 0 << Replies{{7, 392}}
            << QStringList{"StartImageUpdate(7)", "log:Response: 0188"};
        QTest::newRow("392 for an identifier past 1023")
            << none << 0 << none << 0 << Replies{{70000, 392}, {9, 392}}
            << QStringList{"StartImageUpdate(70000)", "log:Response: 0188", "StartImageUpdate(9)",
                           "log:Response: 0188"};
        QTest::newRow("negative code as 32 bits")
            << none << 0 << none << 0 << Replies{{2, -1}} << QStringList{"log:Response: FFFFFFFF"};
    }
    void tickHandsOnAndLogs() {
        QFETCH(QByteArray, barcode);
        QFETCH(int, barcodeCount);
        QFETCH(QByteArray, card);
        QFETCH(int, cardCount);
        QFETCH(Replies, replies);
        QFETCH(QStringList, trace);

        Fixture f;
        if (!barcode.isEmpty())
            f.lib.queueBarcode(3, barcode, barcodeCount);
        if (!card.isEmpty())
            f.lib.queueCardCode(4, card, cardCount);
        for (const auto &[terminal, code] : replies)
            f.lib.queueReply(terminal, code);

        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace, trace);

        // Everything was taken: the next tick finds nothing.
        f.out.trace.clear();
        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace, QStringList{});
    }

    void tickCallsTheLibraryInOrder() {
        Fixture f;
        f.poller.Timer2Timer();
        QCOMPARE(f.lib.calls(), emptyTickCalls);

        // Replies are drained until the library has none left.
        f.lib.clearCalls();
        f.lib.queueReply(1, 999);
        f.lib.queueReply(1, 998);
        f.poller.Timer2Timer();
        QCOMPARE(f.lib.calls(), emptyTickCalls + QStringList({"GetResponseCtr", "GetResponseCtr"}));
    }

    void oneCodeAndOneRecordOfEachKindPerTick() {
        Fixture f;
        f.lib.queueBarcode(1, "111");
        f.lib.queueBarcode(2, "222");
        f.lib.queueCardCode(1, "333", 3);
        f.lib.queueCardCode(2, "444", 3);
        f.lib.queueParam({5, 1, 0});
        f.lib.queueParam({6, 0, 1});

        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace,
                 QStringList({"AnswerBarcode(1,111)", "log:#111", "log:#bonus?3333",
                              "AnswerCardCode(1,333)", "Shape8 green", "ParamReceived(5)"}));
        f.out.trace.clear();
        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace, QStringList({"AnswerBarcode(2,222)", "log:#222", "log:#bonus?3444",
                                           "AnswerCardCode(2,444)", "ParamReceived(6)"}));
    }

    void recordsTurnTheirLampsGreenInReceiveOrder() {
        Fixture f;
        TParamRec param{};
        param.Terminal = 11;
        TUpdConfigRec upd{};
        upd.Terminal = 12;
        TWlanConfigRec wlan{};
        wlan.Terminal = 13;
        TMacAddrRec mac{};
        mac.Terminal = 14;
        TConfigRec config{};
        config.Terminal = 15;
        // Queued against the receive order; the tick takes them in its own.
        f.lib.queueConfig(config);
        f.lib.queueMacAddr(mac);
        f.lib.queueWlanConfig(wlan);
        f.lib.queueUpdConfig(upd);
        f.lib.queueParam(param);

        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace,
                 QStringList({"Shape8 green", "ParamReceived(11)", "Shape5 green",
                              "UpdConfigReceived(12)", "Shape10 green", "WlanConfigReceived(13)",
                              "Shape12 green", "MacAddrReceived(14)", "Shape7 green",
                              "ConfigReceived(15)"}));
    }

    void recordWithTerminalZeroIsIgnored() {
        Fixture f;
        TConfigRec config{};
        std::memcpy(config.ServerIP, "10.0.0.1", 9); // filled, but no terminal
        f.lib.queueConfig(config);
        TMacAddrRec mac{};
        f.lib.queueMacAddr(mac);

        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace, QStringList{});
        QCOMPARE(f.lamps.color(7), LampColor::Yellow);
        QCOMPARE(f.lamps.color(12), LampColor::Yellow);
    }

    void errorEndsTheTickAndTheNextRunsWhole() {
        testing_support::RecordingMessages messages;
        Fixture f;
        f.out.failBarcode = QStringLiteral("111");
        f.lib.queueBarcode(1, "111");
        f.lib.queueBarcode(1, "222");
        f.lib.queueCardCode(2, "333", 3);
        f.lib.queueReply(3, 372);

        f.poller.Timer2Timer();
        // No answer, no log line, and nothing after the bar code was taken.
        QCOMPARE(f.out.trace, QStringList{});
        QCOMPARE(f.lib.calls(), QStringList{"bReceiveBarcode"});
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.front().endsWith(QStringLiteral("Tabela de preços fechada.")));

        f.lib.clearCalls();
        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace,
                 QStringList({"AnswerBarcode(1,222)", "log:#222", "log:#bonus?3333",
                              "AnswerCardCode(2,333)", "Shape1 green", "log:Response: 0174"}));
        QCOMPARE(f.lib.calls(), emptyTickCalls + QStringList{"GetResponseCtr"});
        QCOMPARE(messages.shown.size(), 1);
    }

    void receivedLogDropsTheOldestLines() {
        testing_support::ReceivedLog log(3);
        for (int i = 1; i <= 5; ++i)
            log.appendLine(QString::number(i));
        QCOMPARE(log.lines(), QStringList({"3", "4", "5"}));
        QCOMPARE(testing_support::ReceivedLog().maxLines(), 100000);
        log.clear();
        log.appendLine("6");
        QCOMPARE(log.lines(), QStringList{"6"});
    }
};

QTEST_GUILESS_MAIN(TestEventPoller)
#include "tst_eventpoller.moc"
