// The monitor and the poller against the real terminal library, with simulated
// terminals connecting over loopback: the list follows connections within one
// monitor period, and what a terminal sends back reaches the lamps and the log.

#include "TestNetwork.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"
#include "terminal/ReceivedLogModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace terminal;

using testing_support::binPath;
using testing_support::freePort;

namespace {

// Interval of timer1_, which drives the monitor.
constexpr int MonitorPeriodMs = 3000;
// Timer jitter on a loaded machine; the bound is one period plus this.
constexpr int SlackMs = 500;

// Traces handler calls as "Name(terminal)" or "Name(terminal,code)", the form the data rows fill
// in with handed.arg(t).
class Recorder final : public TerminalEventHandler {
public:
    QStringList trace;
    void AnswerBarcode(int32_t t, const QString &c) override { add("AnswerBarcode", t, c); }
    void AnswerCardCode(int32_t t, const QString &c) override { add("AnswerCardCode", t, c); }
    void ParamReceived(const TParamRec &r) override { add("ParamReceived", r.Terminal); }
    void UpdConfigReceived(const TUpdConfigRec &r) override {
        add("UpdConfigReceived", r.Terminal);
    }
    void WlanConfigReceived(const TWlanConfigRec &r) override {
        add("WlanConfigReceived", r.Terminal);
    }
    void MacAddrReceived(const TMacAddrRec &r) override { add("MacAddrReceived", r.Terminal); }
    void ConfigReceived(const TConfigRec &r) override { add("ConfigReceived", r.Terminal); }
    void StartImageUpdate(int32_t t) override { add("StartImageUpdate", t); }

private:
    void add(const char *what, int32_t t, const QString &code = {}) {
        trace << QStringLiteral("%1(%2%3)")
                     .arg(QLatin1String(what))
                     .arg(t)
                     .arg(code.isEmpty() ? QString() : u',' + code);
    }
};

} // namespace

// Qt Test runs the slots in declaration order, and these members live across them.
// repliesReachTheLampsAndTheLog needs the interactive terminal and interactiveId_ set by the test
// before it.
class TestLiveTerminals : public QObject {
    Q_OBJECT

    std::unique_ptr<DynamicTerminalLibrary> lib_;
    // The same port is set in TERMLIB_PORT for the library and passed to each simulator.
    quint16 port_ = 0;
    QTemporaryDir pictures_;
    // Passed by reference to the monitor, which writes the chosen terminal here (compared at the
    // end of the first test).
    int32_t selected_ = NoTerminal;
    std::unique_ptr<ConnectedTerminalMonitor> monitor_;
    Recorder handler_;
    StatusLamps lamps_;
    ReceivedLogModel log_;
    std::unique_ptr<EventPoller> poller_;
    QTimer timer1_;
    QTimer timer2_;
    // A simulator driven by lines on its standard input. It stays connected for both tests and is
    // told to quit in cleanupTestCase.
    std::unique_ptr<QProcess> interactive_;
    int32_t interactiveId_ = 0;

    // Each simulator gets the shared port and the temporary pictures directory. qFatal ends the
    // whole run if the process cannot start.
    std::unique_ptr<QProcess> startSim(const QStringList &arguments) {
        auto sim = std::make_unique<QProcess>();
        sim->setProgram(binPath(QStringLiteral("terminal-sim")));
        sim->setArguments(arguments + QStringList{"--port", QString::number(port_), "--pictures",
                                                  pictures_.path()});
        sim->start();
        if (!sim->waitForStarted())
            qFatal("terminal-sim did not start: %s", qPrintable(sim->errorString()));
        return sim;
    }

    // Reads the connected count straight from the library, apart from the monitor, so the
    // monitor's list can be timed against it.
    int connectedNow() {
        TTABSOCK table{};
        lib_->GetTabConectados(table, 1);
        return table.NumSockConec;
    }

    // Kills and waits, then resets the pointer so that later calls do nothing.
    void stop(std::unique_ptr<QProcess> &sim) {
        if (!sim)
            return;
        sim->kill();
        sim->waitForFinished();
        sim.reset();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(pictures_.isValid());
        port_ = freePort();
        qputenv("TERMLIB_PORT", QByteArray::number(port_));
        lib_ = std::make_unique<DynamicTerminalLibrary>(
            binPath(DynamicTerminalLibrary::defaultFileName()));
        lib_->vInitialize();
        QVERIFY(lib_->tc_startserver());

        monitor_ = std::make_unique<ConnectedTerminalMonitor>(*lib_, selected_);
        poller_ = std::make_unique<EventPoller>(*lib_, handler_, lamps_, log_);
        // Timers fire only while events are processed. The QTRY macros process events while they
        // wait, and that drives both the monitor and the poller.
        timer1_.setInterval(MonitorPeriodMs);
        QObject::connect(&timer1_, &QTimer::timeout, [this] { monitor_->Timer1Timer(); });
        timer2_.setInterval(10);
        timer2_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer2_, &QTimer::timeout, [this] { poller_->Timer2Timer(); });
        timer1_.start();
        timer2_.start();
    }

    // Asks the interactive simulator to quit through its input. If it has not finished after 5 s,
    // it is killed.
    void cleanupTestCase() {
        timer1_.stop();
        timer2_.stop();
        if (interactive_) {
            interactive_->write("quit\n");
            interactive_->closeWriteChannel();
            if (!interactive_->waitForFinished(5000))
                stop(interactive_);
        }
    }

    void terminalsAppearAndVanishWithinOneMonitorPeriod() {
        interactive_ = startSim({"interactive"});
        // Three more terminals, so the library should report four connections.
        auto crowd = startSim({"load", "--terminals", "3", "--rate", "0", "--duration", "600"});

        // The timing starts only once the library sees all four, so the bound below measures the
        // monitor alone: one period plus slack.
        QTRY_COMPARE_WITH_TIMEOUT(connectedNow(), 4, 20000);
        QElapsedTimer since;
        since.start();
        QTRY_COMPARE_WITH_TIMEOUT(monitor_->lines().size(), 4, MonitorPeriodMs + SlackMs);
        QVERIFY(since.elapsed() <= MonitorPeriodMs + SlackMs);
        const QRegularExpression line(QStringLiteral("^127\\.0\\.0\\.1:([1-9][0-9]*)$"));
        for (const QString &l : monitor_->lines()) {
            const auto m = line.match(l);
            QVERIFY2(m.hasMatch(), qPrintable(l));
            QVERIFY(m.captured(1).toInt() < TL_MAX_SLOTS);
        }
        // Nothing was chosen before: the first line is.
        QCOMPARE(monitor_->selectedLine(), 0);
        QCOMPARE(selected_, monitor_->listedTerminals().front());

        // The crowd leaves; the interactive terminal stays listed.
        stop(crowd);
        // Only the interactive terminal is left after the crowd is killed.
        QTRY_COMPARE_WITH_TIMEOUT(connectedNow(), 1, 10000);
        since.restart();
        QTRY_COMPARE_WITH_TIMEOUT(monitor_->lines().size(), 1, MonitorPeriodMs + SlackMs);
        QVERIFY(since.elapsed() <= MonitorPeriodMs + SlackMs);
        // Stored for the next test, which sends its actions to this terminal.
        interactiveId_ = monitor_->listedTerminals().front();
        QCOMPARE(selected_, interactiveId_);
    }

    void repliesReachTheLampsAndTheLog_data() {
        QTest::addColumn<QString>("action"); // a library call, or "sim:" + a terminal command
        QTest::addColumn<int>("lamp");       // 0: none
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("handed"); // what the handler gets, %1 the terminal

        QTest::newRow("Allways Live") << "bSendAllwaysLive" << 1 << "Response: 0174"
                                      << "";
        QTest::newRow("Check Live") << "bSendCheckLive" << 2 << "Response: 0176"
                                    << "";
        QTest::newRow("Update Soft") << "bUpdateSoftware" << 4 << "Response: 0172"
                                     << "";
        // No log line is expected here, so the closing loop fails on any line at all.
        QTest::newRow("extras record") << "bPedeParam" << 8 << ""
                                       << "ParamReceived(%1)";
        QTest::newRow("status 5") << "sim:status 5" << 0 << "Response: 0186/05"
                                  << "";
        QTest::newRow("pictures") << "sim:pictures" << 0 << "Response: 0188"
                                  << "StartImageUpdate(%1)";
    }
    // Each row clears the log and the trace and resets its lamp to yellow, so a green lamp shows
    // that this action turned it.
    void repliesReachTheLampsAndTheLog() {
        QFETCH(QString, action);
        QFETCH(int, lamp);
        QFETCH(QString, logLine);
        QFETCH(QString, handed);
        QVERIFY2(interactiveId_ != 0, "needs the terminal of the previous test");

        log_.clear();
        handler_.trace.clear();
        if (lamp)
            lamps_.setColor(lamp, LampColor::Yellow);

        const int32_t t = interactiveId_;
        // A "sim:" row strips the prefix and writes the rest to the simulator as one input line.
        if (action.startsWith(QLatin1String("sim:")))
            interactive_->write(action.mid(4).toLatin1() + '\n');
        else if (action == QLatin1String("bSendAllwaysLive"))
            lib_->bSendAllwaysLive(t);
        else if (action == QLatin1String("bSendCheckLive"))
            lib_->bSendCheckLive(t);
        else if (action == QLatin1String("bUpdateSoftware"))
            lib_->bUpdateSoftware(t);
        else if (action == QLatin1String("bPedeParam"))
            lib_->bPedeParam(t);

        // Each expectation may take up to 5 s, while the 10 ms poller timer keeps running.
        if (lamp)
            QTRY_COMPARE_WITH_TIMEOUT(lamps_.color(lamp), LampColor::Green, 5000);
        if (!logLine.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(log_.lines().contains(logLine), 5000);
        if (!handed.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(handler_.trace.contains(handed.arg(t)), 5000);
        // Nothing else arrived: each line is the one expected.
        for (const QString &l : log_.lines())
            QCOMPARE(l, logLine);
    }
};

QTEST_GUILESS_MAIN(TestLiveTerminals)
#include "tst_liveterminals.moc"
