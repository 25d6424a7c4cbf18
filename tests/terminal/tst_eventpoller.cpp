// The event poller against the in-process library: what one tick takes, in
// which order it hands things on, the log lines and the lamps it turns green,
// and how it shares a tick's time among the terminals' codes.

#include "FakeTerminalLibrary.h"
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
    // Handler calls, log lines and the fixture's lamp changes are all appended here as they
    // happen, so one comparison checks the order across all three.
    QStringList trace;
    QString failBarcode; // AnswerBarcode raises for this code
    QString failCard;    // AnswerCardCode raises for this code
    // Counts calls to appendLines, not lines. tickHandsOnAndLogs expects exactly one call for a
    // tick that logs anything, and none for a tick that logs nothing.
    int appends = 0;     // appends to the log

    // Throws before writing to the trace, so a code that fails leaves no "AnswerBarcode" entry.
    // errorEndsTheTickAndTheNextGoesOn relies on this: its expected traces show no entry for the
    // failed code.
    void AnswerBarcode(int32_t terminal, const QString &code) override {
        if (code == failBarcode)
            throw util::Error(QStringLiteral("Tabela de preços fechada."));
        trace << QStringLiteral("AnswerBarcode(%1,%2)").arg(terminal).arg(code);
    }
    void AnswerCardCode(int32_t terminal, const QString &code) override {
        if (code == failCard)
            throw util::Error(QStringLiteral("Falha no cartão."));
        trace << QStringLiteral("AnswerCardCode(%1,%2)").arg(terminal).arg(code);
    }
    // Each record kind is traced as "<kind>Received(<terminal>)", so a test sees which terminal
    // the record carried and nothing else of it.
    void ParamReceived(const TParamRec &r) override { record("Param", r.Terminal); }
    void UpdConfigReceived(const TUpdConfigRec &r) override { record("UpdConfig", r.Terminal); }
    void WlanConfigReceived(const TWlanConfigRec &r) override { record("WlanConfig", r.Terminal); }
    void MacAddrReceived(const TMacAddrRec &r) override { record("MacAddr", r.Terminal); }
    void ConfigReceived(const TConfigRec &r) override { record("Config", r.Terminal); }
    void StartImageUpdate(int32_t terminal) override {
        trace << QStringLiteral("StartImageUpdate(%1)").arg(terminal);
    }
    // The "log:" prefix keeps log lines apart from handler calls in the shared trace. Each line of
    // one call is added in the order given.
    void appendLines(const QStringList &lines) override {
        ++appends;
        for (const QString &line : lines)
            trace << QStringLiteral("log:") + line;
    }

private:
    void record(const char *kind, int32_t terminal) {
        trace << QStringLiteral("%1Received(%2)").arg(QLatin1String(kind)).arg(terminal);
    }
};

// A clock that moves on by 1 ms at each reading, so a tick's budget of n ms
// answers n codes.
struct SteppingClock {
    // Starts at the clock's epoch. Only the differences between readings matter to the budget.
    EventPoller::Clock::time_point time;
    // Adds 1 ms before returning, so the first reading is epoch + 1 ms and each later reading is 1
    // ms after the one before.
    EventPoller::Clock::time_point operator()() { return time += std::chrono::milliseconds(1); }
};

// Builds options whose budget in milliseconds equals the number of codes a tick may answer. This
// holds only because SteppingClock moves 1 ms per reading. For example, codesPerTick(3) lets
// budgetSharesTicksFairly answer three bar codes per tick.
EventPoller::Options codesPerTick(int codes, int queueLimit = 32) {
    EventPoller::Options options;
    options.budget = std::chrono::milliseconds(codes);
    options.queueLimit = queueLimit;
    options.now = SteppingClock{};
    return options;
}

// A poller over a fake library with every lamp yellow, so each change shows.
struct Fixture {
    FakeTerminalLibrary lib;
    Recorder out;
    StatusLamps lamps;
    // Declared last, so it is built after the library, the recorder and the lamps whose references
    // it takes. Members are constructed in declaration order.
    EventPoller poller;

    // The recorder is passed twice: once as the event handler and once as the log sink. Both
    // therefore write into the same trace.
    explicit Fixture(EventPoller::Options options = {})
        : poller(lib, out, lamps, out, std::move(options)) {
        // The lamps are set to yellow before the connect below, so these starting colours never
        // reach the trace. Only changes made by the poller appear.
        for (int shape = 1; shape <= StatusLamps::Count; ++shape)
            lamps.setColor(shape, LampColor::Yellow);
        // Any colour other than green is written as "yellow". The tests only expect lamps turning
        // green.
        QObject::connect(&lamps, &StatusLamps::colorChanged, [this](int shape, LampColor c) {
            out.trace << QStringLiteral("Shape%1 %2")
                             .arg(shape)
                             .arg(c == LampColor::Green ? "green" : "yellow");
        });
    }
};

using Replies = QList<QPair<int, int>>; // terminal, code

// The library calls of an idle tick: one receive per record kind, in the order the poller asks,
// then one GetResponseCtr. tickCallsTheLibraryInOrder uses mid(2) to drop the bar code and card
// entries.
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

        // An empty array means that kind is not queued at all (see the isEmpty checks in the
        // test).
        const QByteArray none;
        // The handler is called first; the log line, "#" plus the code, follows when the tick's
        // lines are appended.
        QTest::newRow("bar code answered, then logged")
            << QByteArray("7891234567890") << -1 << none << 0 << Replies{}
            << QStringList{"AnswerBarcode(3,7891234567890)", "log:#7891234567890"};
        // With a count of 0 the code is neither answered nor logged, and the trace stays empty.
        QTest::newRow("bar code with count 0 is nothing")
            << QByteArray("7891234567890") << 0 << none << 0 << Replies{} << QStringList{};
        // The row name says windows-1252, and the expected text shows these bytes read that way.
        // The same text goes to the handler and to the log.
        QTest::newRow("bar code in windows-1252")
            << QByteArray("P\xC3\xC7O") << -1 << none << 0 << Replies{}
            << QStringList{QString::fromUtf8("AnswerBarcode(3,PÃÇO)"),
                           QString::fromUtf8("log:#PÃÇO")};
        // A card line is "#bonus?", then the character 48 + count, then the code. Count 5 gives
        // '5'.
        QTest::newRow("card count 5")
            << none << 0 << QByteArray("12345") << 5 << Replies{}
            << QStringList{"AnswerCardCode(4,12345)", "log:#bonus?512345"};
        // 48 + 12 = 60, which is '<', giving "#bonus?<12345".
        QTest::newRow("card count 12 shows the character 48 + 12")
            << none << 0 << QByteArray("12345") << 12 << Replies{}
            << QStringList{"AnswerCardCode(4,12345)", "log:#bonus?<12345"};
        // A count so large that 48 + count names no character shows as U+FFFD. The card is still
        // answered.
        QTest::newRow("card with a count past any character")
            << none << 0 << QByteArray("9") << 0x7FFFFFFF << Replies{}
            << QStringList{"AnswerCardCode(4,9)", QStringLiteral("log:#bonus?") +
                                                      QChar(QChar::ReplacementCharacter) + u'9'};
        // Both answers come before either line: a tick's lines are gathered and appended after the
        // codes are answered, in answer order.
        QTest::newRow("bar code and card in one tick")
            << QByteArray("111") << -1 << QByteArray("222") << 3 << Replies{}
            << QStringList{"AnswerBarcode(3,111)", "AnswerCardCode(4,222)", "log:#111",
                           "log:#bonus?3222"};
        // 372 is 0x174 and turns Shape1 green. 999 is 0x3E7 and only logs. Replies are written as
        // "Response: " with four upper-case hex digits, and the lamp change comes before any line.
        QTest::newRow("372 then 999")
            << none << 0 << none << 0 << Replies{{1, 372}, {1, 999}}
            << QStringList{"Shape1 green", "log:Response: 0174", "log:Response: 03E7"};
        // Each code maps to one lamp: 370→4, 374→2, 378→3, 386→9, 388→6, 400→11. The trace expects
        // all lamp changes, in reply order, before the six lines.
        QTest::newRow("every other lamp reply")
            << none << 0 << none << 0
            << Replies{{1, 370}, {1, 374}, {1, 378}, {1, 386}, {1, 388}, {1, 400}}
            << QStringList{"Shape4 green",       "Shape2 green",       "Shape3 green",
                           "Shape9 green",       "Shape6 green",       "Shape11 green",
                           "log:Response: 0172", "log:Response: 0176", "log:Response: 017A",
                           "log:Response: 0182", "log:Response: 0184", "log:Response: 0190"};
        // 390 (0x186) takes the next reply as its status and writes "0186/05", the status as at
        // least two hex digits. The 5 is not dispatched on its own.
        QTest::newRow("390 then 5: one line, the status not dispatched")
            << none << 0 << none << 0 << Replies{{2, 390}, {2, 5}}
            << QStringList{"log:Response: 0186/05"};
        // The status 372 prints as "174" and does not turn Shape1 green. The following 300 (0x12C)
        // is handled again as a reply of its own.
        QTest::newRow("390 then 372: the status is not a lamp reply")
            << none << 0 << none << 0 << Replies{{2, 390}, {2, 372}, {2, 300}}
            << QStringList{"log:Response: 0186/174", "log:Response: 012C"};
        // With no reply after 390 there is no status, so the line is just "0186".
        QTest::newRow("390 last") << none << 0 << none << 0 << Replies{{2, 390}}
                                  << QStringList{"log:Response: 0186"};
        // Reply code 0 gives no line, so the test also expects no append.
        QTest::newRow("code 0 writes nothing")
            << none << 0 << none << 0 << Replies{{2, 0}} << QStringList{};
        // 392 (0x188) hands StartImageUpdate to the replying terminal and logs the reply.
        QTest::newRow("392 for terminal 7")
            << none << 0 << none << 0 << Replies{{7, 392}}
            << QStringList{"StartImageUpdate(7)", "log:Response: 0188"};
        // Terminal 70000 is still handed on. Both StartImageUpdate calls come before both lines.
        QTest::newRow("392 for an identifier past 1023")
            << none << 0 << none << 0 << Replies{{70000, 392}, {9, 392}}
            << QStringList{"StartImageUpdate(70000)", "StartImageUpdate(9)", "log:Response: 0188",
                           "log:Response: 0188"};
        // A negative code prints as its 32-bit two's complement: -1 becomes FFFFFFFF.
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
        // Bar codes always come from terminal 3 and cards from terminal 4, matching the numbers in
        // the expected rows.
        if (!barcode.isEmpty())
            f.lib.queueBarcode(3, barcode, barcodeCount);
        if (!card.isEmpty())
            f.lib.queueCardCode(4, card, cardCount);
        for (const auto &[terminal, code] : replies)
            f.lib.queueReply(terminal, code);

        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace, trace);
        // The tick's lines went to the log in one append, and none without lines.
        const bool logged = std::any_of(trace.begin(), trace.end(),
                                        [](const QString &t) { return t.startsWith("log:"); });
        // Ties the append count to the expected trace: one append if any "log:" entry is expected,
        // zero otherwise (for example the "code 0" row).
        QCOMPARE(f.out.appends, logged ? 1 : 0);

        // Everything was taken: the next tick finds nothing.
        f.out.trace.clear();
        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace, QStringList{});
        // codesWaiting must also be false, so no code was taken from the library and held back in
        // the poller.
        QVERIFY(!f.poller.codesWaiting());
    }

    void tickCallsTheLibraryInOrder() {
        // An idle tick asks for each kind once.
        Fixture f;
        f.poller.Timer2Timer();
        QCOMPARE(f.lib.calls(), emptyTickCalls);

        // Codes and replies are taken until the library has none left.
        f.lib.clearCalls();
        f.lib.queueBarcode(1, "111");
        f.lib.queueBarcode(2, "222");
        f.lib.queueCardCode(1, "333");
        f.lib.queueReply(1, 999);
        f.lib.queueReply(1, 998);
        f.poller.Timer2Timer();
        // The tick asks for a kind until the library has none left, so n waiting items cost n + 1
        // calls. Two bar codes give 3 calls, one card gives 2, and two replies give 3
        // GetResponseCtr, the last from emptyTickCalls.
        QCOMPARE(f.lib.calls(),
                 QStringList({"bReceiveBarcode", "bReceiveBarcode", "bReceiveBarcode",
                              "bReceiveCardCode", "bReceiveCardCode"}) +
                     emptyTickCalls.mid(2) + QStringList({"GetResponseCtr", "GetResponseCtr"}));
    }

    void everyWaitingCodeIsAnsweredRoundRobin() {
        Fixture f;
        // Queued per terminal: terminal 1 has 111, 555 and card 333; terminal 2 has 222 and card
        // 444.
        f.lib.queueBarcode(1, "111");
        f.lib.queueBarcode(2, "222");
        f.lib.queueBarcode(1, "555");
        f.lib.queueCardCode(1, "333", 3);
        f.lib.queueCardCode(2, "444", 3);
        // Two Param records from terminals 5 and 6. Only the first is taken this tick.
        f.lib.queueParam({5, 1, 0});
        f.lib.queueParam({6, 0, 1});

        // Bar codes come before card codes within a terminal; one record of a kind a tick.
        f.poller.Timer2Timer();
        // Rotation: 1:111, 2:222, 1:555, then terminal 2's turn gives card 444, then terminal 1
        // gives card 333. Shape8 turns green just before ParamReceived(5), and the lines follow in
        // answer order.
        QCOMPARE(f.out.trace, QStringList({"AnswerBarcode(1,111)", "AnswerBarcode(2,222)",
                                           "AnswerBarcode(1,555)", "AnswerCardCode(2,444)",
                                           "AnswerCardCode(1,333)", "Shape8 green",
                                           "ParamReceived(5)", "log:#111", "log:#222", "log:#555",
                                           "log:#bonus?3444", "log:#bonus?3333"}));
        f.out.trace.clear();
        f.poller.Timer2Timer();
        // No second "Shape8 green": the lamp is already green, so no change is traced.
        QCOMPARE(f.out.trace, QStringList({"ParamReceived(6)"}));
    }

    void budgetSharesTicksFairly() {
        // Terminal 1 sent ten codes back to back before terminals 2 and 3 sent
        // one each; three codes fit in a tick.
        Fixture f(codesPerTick(3));
        for (int i = 0; i < 10; ++i)
            f.lib.queueBarcode(1, QByteArray::number(100 + i));
        f.lib.queueBarcode(2, "200");
        f.lib.queueBarcode(3, "300");
        f.lib.queueReply(1, 372);

        f.poller.Timer2Timer();
        // One code per terminal fills the three-code budget. The reply 372 is still handled this
        // tick, and nine of terminal 1's codes keep waiting.
        QCOMPARE(f.out.trace, QStringList({"AnswerBarcode(1,100)", "AnswerBarcode(2,200)",
                                           "AnswerBarcode(3,300)", "Shape1 green", "log:#100",
                                           "log:#200", "log:#300", "log:Response: 0174"}));
        QVERIFY(f.poller.codesWaiting());

        // A new code of terminal 2 waits at most one round behind terminal 1's backlog.
        f.out.trace.clear();
        f.lib.queueBarcode(2, "201");
        f.poller.Timer2Timer();
        // Terminal 2's new code 201 is answered between terminal 1's 101 and 102, not after all of
        // its backlog.
        QCOMPARE(f.out.trace,
                 QStringList({"AnswerBarcode(1,101)", "AnswerBarcode(2,201)",
                              "AnswerBarcode(1,102)", "log:#101", "log:#201", "log:#102"}));

        for (int tick = 0; tick < 3; ++tick)
            f.poller.Timer2Timer();
        QVERIFY(!f.poller.codesWaiting());
        // 3 answers from the second tick plus the 7 codes 103–109 still waiting. The three ticks
        // give room for nine, and the trace was not cleared after the check above.
        QCOMPARE(f.out.trace.filter("AnswerBarcode").size(), 3 + 7);
        QCOMPARE(f.poller.droppedCodes(), 0);
    }

    void fullQueueDropsOnlyItsOwnTerminalsCodes() {
        // Two codes per tick, and at most four waiting codes per terminal.
        Fixture f(codesPerTick(2, 4));
        for (int i = 0; i < 10; ++i)
            f.lib.queueBarcode(1, QByteArray::number(100 + i));
        f.lib.queueBarcode(2, "200");
        f.lib.queueCardCode(2, "201");

        for (int tick = 0; tick < 4; ++tick)
            f.poller.Timer2Timer();
        // Terminal 1 keeps 100–103; terminal 2's two codes are still answered in rotation. Four
        // ticks have room for eight answers, but only six codes remain.
        QCOMPARE(
            f.out.trace.filter("Answer"),
            QStringList({"AnswerBarcode(1,100)", "AnswerBarcode(2,200)", "AnswerBarcode(1,101)",
                         "AnswerCardCode(2,201)", "AnswerBarcode(1,102)", "AnswerBarcode(1,103)"}));
        // 10 − 4 = 6 codes dropped, all from terminal 1.
        QCOMPARE(f.poller.droppedCodes(), 6);
        // takeDroppedCodes gives the dropped counts per terminal and empties them, so the second
        // call returns an empty map.
        QVERIFY(f.poller.takeDroppedCodes() == (std::map<int32_t, long long>{{1, 6}}));
        QVERIFY(f.poller.takeDroppedCodes().empty());
    }

    void recordsTurnTheirLampsGreenInReceiveOrder() {
        Fixture f;
        // Value-initialised, so Terminal is the only field that is set.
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
        // Receive order follows emptyTickCalls. Lamps: Param→8, UpdConfig→5, WlanConfig→10,
        // MacAddr→12, Config→7, each turned green just before its handler call.
        QCOMPARE(f.out.trace,
                 QStringList({"Shape8 green", "ParamReceived(11)", "Shape5 green",
                              "UpdConfigReceived(12)", "Shape10 green", "WlanConfigReceived(13)",
                              "Shape12 green", "MacAddrReceived(14)", "Shape7 green",
                              "ConfigReceived(15)"}));
    }

    void recordWithTerminalZeroIsIgnored() {
        Fixture f;
        TConfigRec config{};
        // Copies the eight characters plus the terminating zero. Terminal is left at 0.
        std::memcpy(config.ServerIP, "10.0.0.1", 9); // filled, but no terminal
        f.lib.queueConfig(config);
        TMacAddrRec mac{};
        f.lib.queueMacAddr(mac);

        f.poller.Timer2Timer();
        // A record with terminal 0 reaches no handler and changes no lamp; lamps 7 and 12 stay
        // yellow.
        QCOMPARE(f.out.trace, QStringList{});
        QCOMPARE(f.lamps.color(7), LampColor::Yellow);
        QCOMPARE(f.lamps.color(12), LampColor::Yellow);
    }

    void errorEndsTheTickAndTheNextGoesOn_data() {
        QTest::addColumn<bool>("failCard");
        QTest::addColumn<QStringList>("firstTick");
        QTest::addColumn<QStringList>("secondTick");

        // The failing bar code gets no line; a card's line is written before it is answered.
        QTest::newRow("bar code") << false << QStringList{} << QStringList{"AnswerCardCode(2,333)",
                                                                           "AnswerBarcode(1,222)",
                                                                           "Shape1 green",
                                                                           "log:#bonus?3333",
                                                                           "log:#222",
                                                                           "log:Response: 0174"};
        // The card's line "#bonus?3333" is written even though its answer throws. Lines gathered
        // before the error are still appended.
        QTest::newRow("card") << true
                              << QStringList{"AnswerBarcode(1,111)", "log:#111", "log:#bonus?3333"}
                              << QStringList{"AnswerBarcode(1,222)", "Shape1 green", "log:#222",
                                             "log:Response: 0174"};
    }
    void errorEndsTheTickAndTheNextGoesOn() {
        QFETCH(bool, failCard);
        QFETCH(QStringList, firstTick);
        QFETCH(QStringList, secondTick);

        // Made before the fixture, so it collects the message shown for the failing code.
        testing_support::RecordingMessages messages;
        Fixture f;
        if (failCard)
            f.out.failCard = QStringLiteral("333");
        else
            f.out.failBarcode = QStringLiteral("111");
        f.lib.queueBarcode(1, "111");
        f.lib.queueBarcode(1, "222");
        f.lib.queueCardCode(2, "333", 3);
        f.lib.queueReply(3, 372);

        // Nothing after the failing code: no record, no reply taken.
        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace, firstTick);
        // calls() was not cleared, so this covers the whole first tick: no reply was even fetched
        // after the error.
        QVERIFY(!f.lib.calls().contains("GetResponseCtr"));
        // Exactly one message per failure. The second tick adds none.
        QCOMPARE(messages.shown.size(), 1);

        // The codes still waiting come first at the next tick; the failed one is gone.
        f.out.trace.clear();
        f.poller.Timer2Timer();
        QCOMPARE(f.out.trace, secondTick);
        QCOMPARE(messages.shown.size(), 1);
        f.out.trace.clear();
        f.poller.Timer2Timer();
        // The failed code is not retried and nothing else is left.
        QCOMPARE(f.out.trace, QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestEventPoller)
#include "tst_eventpoller.moc"
