// A simulated terminal scans codes through the real terminal library and event
// poller and gets its answers from the branch's prices in the local Firebird
// server; the branch panel changes the branch against the same database.

#include "FirebirdFixture.h"
#include "RecordingMessages.h"
#include "ReplyHandler.h"
#include "TestFiles.h"
#include "TestNetwork.h"
#include "pricedata/BranchPanel.h"
#include "admin/CardGrid.h"
#include "pricedata/PriceService.h"
#include "admin/ProductsGrid.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"
#include "terminal/ReceivedLogModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace pricedata;
using admin::CardGrid;
using admin::ProductsGrid;
using testing_support::FirebirdFixture;

using testing_support::binPath;
using testing_support::freePort;
using testing_support::readFile;
using testing_support::writeFile;

// All slots share one database fixture, one price service and one terminal library, which
// initTestCase builds in that order. Each test loads the branch it needs before it checks
// anything.
class TestEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<FirebirdFixture> db_;
    std::unique_ptr<PriceService> prices_;
    std::unique_ptr<terminal::DynamicTerminalLibrary> library_;
    // Chosen in initTestCase and given to the library through TERMLIB_PORT; scan() points the
    // simulator at the same value.
    quint16 port_ = 0;

    // Runs the simulator in scripted mode over `codes` while the event poller
    // answers every code the library receives; returns its output lines.
    QStringList scan(const QStringList &codes, const terminal::CardSource &cards) {
        QStringList args{QStringLiteral("scripted"), QStringLiteral("--port"),
                         QString::number(port_)};
        for (const QString &code : codes)
            args << QStringLiteral("--code") << code;
        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(binPath(QStringLiteral("terminal-sim")), args);
        // If the simulator never starts, this text becomes the only output line, so the caller's
        // comparison fails and shows it.
        if (!sim.waitForStarted())
            return {QStringLiteral("simulator did not start")};
        testing_support::RecordingMessages messages;
        testing_support::ReplyHandler handler(*library_, *prices_, &cards);
        terminal::StatusLamps lamps;
        terminal::ReceivedLogModel log;
        terminal::EventPoller poller(*library_, handler, lamps, log);
        // Polling runs on this thread. Each Timer2Timer call handles what the library has
        // received, then the loop waits up to 10 ms for the simulator to exit. Replies are
        // therefore produced while the simulator is still waiting for them.
        while (sim.state() != QProcess::NotRunning) {
            poller.Timer2Timer();
            sim.waitForFinished(10);
        }
        // A box shown by the poller fails the comparison with its text.
        return QString::fromUtf8(sim.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts) +
               messages.shown;
    }

    bool loadBranch(const QString &filial) {
        prices_->setVFilialAtual(filial);
        QSignalSpy finished(prices_.get(), &PriceService::loadFinished);
        prices_->AtualizaPrecos();
        // Succeeds only if loadFinished arrives within 30 s and its first argument, an error text,
        // is empty.
        return finished.wait(30000) && finished.at(0).at(0).toString().isEmpty();
    }

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QLocale::system().name(), QStringLiteral("pt_BR"));
        db_ = std::make_unique<FirebirdFixture>(
            QStringLiteral("schema"),
            FirebirdFixture::sourcePath(QStringLiteral("tests/pricedata/fixture.sql")));
        QVERIFY2(db_->error().isEmpty(), qPrintable(db_->error()));
        writeFile(db_->systemFolder() + QStringLiteral("GerenciadorMORV.exe"), {});

        prices_ = std::make_unique<PriceService>();
        // Connection settings come from Conexao.ini in the fixture's system folder; the test case
        // stops if they cannot be loaded.
        QVERIFY(CarregaConexao(prices_->VCon, db_->systemFolder(), QStringLiteral("Conexao.ini")));
        prices_->ConfiguraConexao(db_->systemFolder());
        prices_->setVFilialAtual(QStringLiteral("1"));
        prices_->AtualizaPrecosAndWait();

        library_ = std::make_unique<terminal::DynamicTerminalLibrary>(
            binPath(terminal::DynamicTerminalLibrary::defaultFileName()));
        port_ = freePort();
        // The variable is set before the library is initialized and its server started; scan()
        // later sends the simulator to port_.
        qputenv("TERMLIB_PORT", QByteArray::number(port_));
        library_->vInitialize();
        QVERIFY(library_->tc_startserver());
    }

    void scansAreAnsweredFromTheBranchPrices() {
        QVERIFY(loadBranch(QStringLiteral("1")));
        CardGrid cards;
        cards.setCellText(2, 0, QStringLiteral("555"));
        cards.setCellText(2, 1, QStringLiteral("João Conceição"));
        cards.setCellText(2, 2, QStringLiteral("€ 10 pontos"));
        // Only exact codes are found. A leading zero (07891000100103) or a dropped last digit
        // (789100010010) gives NOTFOUND, and so does a code with no price in branch 1. Replies
        // write thousands with a dot and cents with a comma, and 0001 and 0002 show rounding to R$
        // 1,01 and R$ 1,00. Card 556 is not in the grid, so it comes back NOTFOUND.
        const QStringList lines =
            scan({"7891000100103", "7891000200200", "0001", "0002", "ABC123", "07891000100103",
                  "789100010010", "7891000900900", "card:555", "card:556"},
                 cards);
        const QStringList expected{
            "REPLY 7891000100103 FOUND Café torrado 500 g | R$ 1.234,50",
            "REPLY 7891000200200 FOUND Maçã Fuji é € importada | R$ 0,00",
            "REPLY 0001 FOUND Arredonda para cima | R$ 1,01",
            "REPLY 0002 FOUND Arredonda para baixo | R$ 1,00",
            "REPLY ABC123 NOTFOUND",
            "REPLY 07891000100103 NOTFOUND",
            "REPLY 789100010010 NOTFOUND",
            "REPLY 7891000900900 NOTFOUND",
            "CARD 555 FOUND João Conceição | € 10 pontos",
            "CARD 556 NOTFOUND",
        };
        QCOMPARE(lines, expected);
    }

    void productsGridShowsTheLoadedTable() {
        QVERIFY(loadBranch(QStringLiteral("1")));
        ProductsGrid grid;
        grid.PreencheGradeProdutos(prices_->table());
        // The grid has one header row above one row per table entry, so data rows are read
        // starting from row 1.
        QCOMPARE(grid.rowCount(), 1 + int(prices_->table()->size()));
        QStringList rows;
        for (int row = 1; row < grid.rowCount(); ++row)
            rows << grid.cellText(row, 0) + u'|' + grid.cellText(row, 1) + u'|' +
                        grid.cellText(row, 2);
        // The grid shows prices without the thousands dot that terminal replies use: R$ 1234,50
        // here against R$ 1.234,50 there.
        QVERIFY(rows.contains(QStringLiteral("7891000100103|Café torrado 500 g|R$ 1234,50")));
        QVERIFY(rows.contains(QStringLiteral("7891000200200|Maçã Fuji é € importada|R$ 0,00")));
    }

    void anotherBranchAnswersWithItsOwnPrices() {
        QVERIFY(loadBranch(QStringLiteral("2")));
        CardGrid cards;
        // Branch 2 answers a code that branch 1 lacks, and lacks a code that branch 1 has.
        const QStringList lines = scan({"7891000900900", "7891000100103"}, cards);
        QCOMPARE(lines, (QStringList{"REPLY 7891000900900 FOUND Só no centro | R$ 9,99",
                                     "REPLY 7891000100103 NOTFOUND"}));
        // Restores branch 1 for the tests that follow.
        QVERIFY(loadBranch(QStringLiteral("1")));
    }

    void branchPanel_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("existing") << "2"
                                  << "2"
                                  << "Tabela de preços: 4-CENTRO" << QStringList();
        // A branch missing from the database shows one error box. The missing and empty rows both
        // end on branch 1, not on the branch 3 loaded before the panel was built.
        QTest::newRow("missing") << "7"
                                 << "1"
                                 << "Tabela de preços: 1-VAREJO"
                                 << QStringList{"Erro: Filial não existe no banco de dados."};
        QTest::newRow("empty") << ""
                               << "1"
                               << "Tabela de preços: 1-VAREJO" << QStringList();
    }

    void branchPanel() {
        QFETCH(QString, typed);
        QFETCH(QString, branch);
        QFETCH(QString, label);
        QFETCH(QStringList, shown);
        QVERIFY(loadBranch(QStringLiteral("3")));
        testing_support::RecordingMessages messages;
        QWidget window;
        auto *panel = new BranchPanel(*prices_, &window);
        panel->LeFilialAtual(db_->systemFolder());
        window.show();
        // Key clicks and the mouse click go to this window, so it has to be active first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy finished(prices_.get(), &PriceService::loadFinished);
        panel->EditFilial->setFocus();
        panel->EditFilial->clear();
        QTest::keyClicks(panel->EditFilial, typed);
        QTest::mouseClick(panel->BotGravarFilial, Qt::LeftButton);
        // Every row, including rejected and empty input, must produce at least one loadFinished.
        // The wait ends only once no load is running, and the last load must report no error.
        QTRY_VERIFY_WITH_TIMEOUT(!prices_->isLoading() && !finished.isEmpty(), 30000);
        QCOMPARE(finished.last().at(0).toString(), QString());
        QCOMPARE(messages.shown, shown);
        QCOMPARE(prices_->VFilialAtual(), branch);
        QCOMPARE(panel->EditFilial->text(), branch);
        QCOMPARE(panel->LabelTabPrecos->text(), label);
        QCOMPARE(prices_->LabelTabPrecos(), label);
        // Every row rewrites DadosDiversos.ini with CRLF line ends and the branch that ended up
        // active, even when the typed value was rejected or empty.
        QCOMPARE(readFile(db_->systemFolder() + QStringLiteral("DadosDiversos.ini")),
                 QByteArray("[VidarAdeduz]\r\nFilial=") + branch.toLatin1() + "\r\n");
    }

    void cleanupTestCase() {
        // The library is released before the price service; db_ is left to the destructor, which
        // destroys it after both.
        library_.reset();
        prices_.reset();
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
