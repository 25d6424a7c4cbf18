// The server core without any window: the start-up sequence and what it asks
// of its host, the answers to scans and cards, and the saves of a stop, with
// the in-process terminal library and a price table of the test's own.

#include "FakeTerminalLibrary.h"
#include "RecordingMessages.h"
#include "TestFiles.h"
#include "admin/NotFoundReport.h"
#include "app/ServerCore.h"
#include "pricedata/PriceService.h"
#include "pricedata/PriceTable.h"
#include "terminal/LogSink.h"
#include "util/Error.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testing_support::FakeTerminalLibrary;
using testing_support::RecordingMessages;
using testing_support::writeFile;

namespace {

// Keeps every call the core makes, in order, and one card row.
class RecordingHost final : public app::ServerHost, public terminal::CardSource {
public:
    // Each hook appends its name here, and the tests compare the whole list, so the order of the
    // core's calls is checked as well as the calls themselves.
    QStringList calls;
    // Left empty, this matches no step, because every step name is non-empty, so no hook throws.
    QString failingStep; // the hook that raises an error

    void systemFolderFound(const QString &folder) override {
        calls << QStringLiteral("systemFolderFound ") + QDir(folder).dirName();
    }
    void loadSettings() override { step(QStringLiteral("loadSettings")); }
    void loadLanguage() override { step(QStringLiteral("loadLanguage")); }
    void loadLocalTables() override { step(QStringLiteral("loadLocalTables")); }
    void startupError(const QString &text) override {
        calls << QStringLiteral("startupError ") + text;
    }
    void timedSaveFailed(const QString &text) override {
        calls << QStringLiteral("timedSaveFailed ") + text;
    }
    void startFailed(const QString &text, dialogs::BoxIcon) override {
        calls << QStringLiteral("startFailed ") + text;
    }
    // Card lookups come back to this same object, so the core reads the two rows that cell()
    // serves below.
    const terminal::CardSource &cards() const override { return *this; }
    admin::ImageList imageList() const override { return {}; }
    void libraryLoaded() override { calls << QStringLiteral("libraryLoaded"); }
    void terminalServerStarted() override { calls << QStringLiteral("terminalServerStarted"); }
    void pricesLoaded() override { calls << QStringLiteral("pricesLoaded"); }
    void notFoundChanged() override { calls << QStringLiteral("notFoundChanged"); }
    void saveOperatorFiles(const Report &) override {
        calls << QStringLiteral("saveOperatorFiles");
    }

    // The card table: titles, then card 555.
    int rowCount() const override { return 2; }
    // Row 0 holds the column titles and row 1 card 555; QStringList::value gives an empty string
    // for a column past the end.
    QString cell(int row, int column) const override {
        static const QStringList rows[] = {{"CardCode", "Client", "Bonus"},
                                           {"555", "Maria", "12 pontos"}};
        return rows[row].value(column);
    }

private:
    // The name is recorded before the throw, so a failing step still shows in calls with the
    // core's startupError right after it.
    void step(const QString &name) {
        calls << name;
        if (name == failingStep)
            throw util::Error(name + QStringLiteral(" falhou"));
    }
};

// The received log's lines.
class LogLines final : public terminal::LogSink {
public:
    QStringList lines;
    // Lines are kept in arrival order, so a test can check that a line was written exactly once.
    void appendLines(const QStringList &more) override { lines << more; }
};

} // namespace

class TestServerCore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Shared with the core through loadLibrary, so the test queues codes on the same object the
    // core serves and reads back the calls the core made on it.
    std::shared_ptr<FakeTerminalLibrary> fake_;

    // Every file the test writes or reads sits under this temporary directory, which is removed
    // with the test object.
    QString path(const QString &name) const { return dir_.filePath(name); }

    // A system folder where the start-up checks pass, and price loads that
    // bring bar code 789 only.
    app::ServerCoreOptions options(const QString &folder) {
        // An empty executable and a Conexao.ini are enough for the start-up checks to pass; a
        // folder without them, such as "vazio", fails them.
        writeFile(path(folder + QStringLiteral("/GerenciadorMORV.exe")), {});
        writeFile(path(folder + QStringLiteral("/Conexao.ini")),
                  "[Outros]\r\nTipoCon=1\r\n[Params]\r\nServer=127.0.0.1\r\n");
        app::ServerCoreOptions o;
        // The system folder is the directory of this path, which is why the host hears
        // "systemFolderFound sistema".
        o.executablePath = path(folder + QStringLiteral("/servidor-varev"));
        o.markerPath = path(QStringLiteral("marker.ini"));
        o.developerFolder = path(QStringLiteral("dev")) + QDir::separator();
        // This returns fake_ as it is when the core loads the library, so the fresh fake that
        // init() makes is the one each test drives.
        o.loadLibrary = [this] {
            return fake_;
        };
        o.priceService = [] {
            pricedata::PriceService::Options p;
            // The connection, table name and both sizes are ignored; every load yields one row, so
            // bar code 789 is found and any other code, such as 0001, is not.
            p.fetch = [](pricedata::FbConnection &, const QString &, std::size_t, std::size_t) {
                pricedata::PriceTableBuilder rows;
                rows.add(100, "Produto", "789", "Tabela 1");
                return rows.finish();
            };
            return std::make_unique<pricedata::PriceService>(std::move(p));
        };
        // Waiting here makes the prices ready during start(), which is why pricesLoaded comes
        // before loadSettings in the expected calls.
        o.firstPriceLoad = [](pricedata::PriceService &prices) {
            prices.AtualizaPrecosAndWait();
        };
        return o;
    }

private Q_SLOTS:
    // Qt Test runs init() before each test function and each data row, so no queued code or
    // recorded call carries over.
    void init() { fake_ = std::make_shared<FakeTerminalLibrary>(); }

    void startUpAsksTheHostInOrder_data() {
        QTest::addColumn<QString>("failingStep");
        // An empty step name means no hook throws.
        QTest::newRow("every step reads") << QString();
        QTest::newRow("settings fail") << QStringLiteral("loadSettings");
        QTest::newRow("tables fail") << QStringLiteral("loadLocalTables");
    }

    // A step that fails is reported and the start goes on to serve.
    void startUpAsksTheHostInOrder() {
        QFETCH(QString, failingStep);
        RecordingMessages messages;
        RecordingHost host;
        host.failingStep = failingStep;
        // A null log sink; only droppedCodesAreReported passes one.
        app::ServerCore core(options(QStringLiteral("sistema")), host, nullptr);

        QCOMPARE(core.start(), app::ServerCore::Started::Serving);
        QStringList expected{QStringLiteral("systemFolderFound sistema"),
                             QStringLiteral("pricesLoaded"),
                             QStringLiteral("loadSettings"),
                             QStringLiteral("loadLanguage"),
                             QStringLiteral("loadLocalTables"),
                             QStringLiteral("libraryLoaded"),
                             QStringLiteral("terminalServerStarted")};
        // The error goes right after the step that threw. For example, with "loadSettings" at
        // index 2 the error lands at index 3 and loadLanguage still follows, so the start goes on.
        if (!failingStep.isEmpty())
            expected.insert(expected.indexOf(failingStep) + 1, QStringLiteral("startupError ") +
                                                                   failingStep +
                                                                   QStringLiteral(" falhou"));
        QCOMPARE(host.calls, expected);
        QVERIFY(core.startFailure().isEmpty());
        QVERIFY(core.Timer1->isActive());
        QVERIFY(core.Timer2->isActive());
        QVERIFY(core.TimerNotFound->isActive());
        // The daily CSV timer is the one timer a start leaves stopped.
        QVERIFY(!core.TimerDailyCsv->isActive());
    }

    // Why the terminals are not served, as the headless program prints it.
    void aStartThatCannotServeSaysWhy_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("libraryLoads");
        QTest::addColumn<bool>("serverStarts");
        QTest::addColumn<int>("started");
        QTest::addColumn<QString>("failure");
        // Only the prefix is compared, because the text goes on with the folder that failed.
        QTest::newRow("checks fail") << QStringLiteral("vazio") << true << true
                                     << int(app::ServerCore::Started::ChecksFailed)
                                     << QStringLiteral("As verificações de início falharam em ");
        QTest::newRow("no library")
            << QStringLiteral("sistema") << false << true
            << int(app::ServerCore::Started::NotServing) << QStringLiteral("sem biblioteca");
        // The fake refuses to start, and the core's text joins its fixed sentence and the
        // library's reason with a newline.
        QTest::newRow("port taken") << QStringLiteral("sistema") << true << false
                                    << int(app::ServerCore::Started::NotServing)
                                    << QStringLiteral("Fail starting server.\nporta em uso");
    }

    void aStartThatCannotServeSaysWhy() {
        QFETCH(QString, folder);
        QFETCH(bool, libraryLoads);
        QFETCH(bool, serverStarts);
        QFETCH(int, started);
        QFETCH(QString, failure);
        RecordingMessages messages;
        RecordingHost host;
        auto o = options(QStringLiteral("sistema"));
        // options() still writes its files into "sistema", so pointing the executable at "vazio"
        // is what makes the checks fail.
        o.executablePath = path(folder + QStringLiteral("/servidor-varev"));
        if (!libraryLoads)
            o.loadLibrary = []() -> std::shared_ptr<terminal::TerminalLibrary> {
                throw util::Error(QStringLiteral("sem biblioteca"));
            };
        // These are set before the core exists, because the core uses this same fake when it
        // starts the server.
        fake_->startResult = serverStarts;
        fake_->startFailure = QStringLiteral("porta em uso");
        app::ServerCore core(std::move(o), host, nullptr);

        QCOMPARE(int(core.start()), started);
        QVERIFY2(core.startFailure().startsWith(failure), qPrintable(core.startFailure()));
        QVERIFY(!core.serverStarted());
        QVERIFY(!core.Timer2->isActive());
        // When the checks fail the host gets no startFailed and Timer1 stays stopped; otherwise it
        // gets startFailed with exactly the text of startFailure() and Timer1 runs.
        const bool checked = started != int(app::ServerCore::Started::ChecksFailed);
        QCOMPARE(host.calls.contains(QStringLiteral("startFailed ") + core.startFailure()),
                 checked);
        QCOMPARE(core.Timer1->isActive(), checked);
    }

    // Scans and cards are answered from the core's table and the host's
    // cards; a code not found is counted and the host told.
    void answersScansAndCards() {
        RecordingMessages messages;
        RecordingHost host;
        app::ServerCore core(options(QStringLiteral("sistema")), host, nullptr);
        QCOMPARE(core.start(), app::ServerCore::Started::Serving);
        // Dropping the start-up calls leaves only what answering scans and cards adds.
        host.calls.clear();

        fake_->queueBarcode(3, "789");
        fake_->queueBarcode(3, "0001");
        fake_->queueCardCode(4, "555");
        // The answers come from the event loop, so the test waits for them with QTRY rather than
        // checking right away.
        QTRY_VERIFY(fake_->calls().contains(QStringLiteral("bSendCardBonus(4,5)")));
        // One bSendProd for each scan: the found code and the code not found are both answered.
        QTRY_COMPARE(fake_->calls().filter(QStringLiteral("bSendProd")).size(), 2);
        QCOMPARE(core.notFound().size(), 1);
        // Only 0001 is missing from the price table, so there is one not-found entry and the host
        // is told once.
        QCOMPARE(host.calls, QStringList{QStringLiteral("notFoundChanged")});
    }

    // A terminal that sends codes faster than they are answered loses the
    // excess, and the received log says so once, naming it.
    void droppedCodesAreReported() {
        RecordingMessages messages;
        RecordingHost host;
        LogLines log;
        app::ServerCore core(options(QStringLiteral("sistema")), host, &log);
        QCOMPARE(core.start(), app::ServerCore::Started::Serving);
        // Forty codes arrive from terminal 3 before any answer. Of the 33 bSendProd calls, one is
        // for terminal 4, so terminal 3 gets 32 answers and 40 - 32 = 8 codes are dropped, the
        // number the log line gives.
        for (int i = 0; i < 40; ++i)
            fake_->queueBarcode(3, QByteArray::number(1000 + i));
        fake_->queueBarcode(4, "789");
        QTRY_COMPARE(fake_->calls().filter(QStringLiteral("bSendProd")).size(), 33);

        // At 1 ms Timer1 fires many times during the waits below, so a second log line, if the
        // core wrote one, would show up.
        core.Timer1->setInterval(1);
        const QString line = QStringLiteral("Terminal 3: 8 códigos descartados sem resposta, "
                                            "enviados mais depressa do que eram respondidos.");
        QTRY_VERIFY(log.lines.contains(line));
        // More ticks run during this wait; the filter then proves the dropped-codes line was
        // written only once.
        QTest::qWait(20);
        QCOMPARE(log.lines.filter(QStringLiteral("descartados")), QStringList{line});
    }

    // The stop ends every timer; the saves of a close write the not-found
    // report, then hand over to the host.
    void stopAndSaves() {
        RecordingMessages messages;
        RecordingHost host;
        app::ServerCore core(options(QStringLiteral("sistema")), host, nullptr);
        QCOMPARE(core.start(), app::ServerCore::Started::Serving);
        fake_->queueBarcode(3, "0001");
        // The stop must come after the core has counted the missing code, or the saved report
        // would be empty.
        QTRY_COMPARE(core.notFound().size(), 1);

        core.stop();
        // All three timers that start() set running are stopped by stop().
        for (const QTimer *timer : {core.Timer1, core.Timer2, core.TimerNotFound})
            QVERIFY(!timer->isActive());
        QStringList reports;
        // The callback collects any text the saves pass to it; none is expected here.
        core.saveCloseTimeFiles([&](const QString &text) { reports << text; });
        QCOMPARE(reports, QStringList{});
        // The host's operator files are saved last, after the core's own report.
        QCOMPARE(host.calls.last(), QStringLiteral("saveOperatorFiles"));
        admin::NotFoundReport saved;
        // The report is read back from the system folder under its fixed file name, and it holds
        // the one missing code.
        saved.load(path(QStringLiteral("sistema/") + admin::NotFoundReport::fileName()));
        QCOMPARE(saved.size(), 1);
    }
};

// QTEST_GUILESS_MAIN gives the timers and queued answers a QCoreApplication event loop without any
// window.
QTEST_GUILESS_MAIN(TestServerCore)
#include "tst_servercore.moc"
