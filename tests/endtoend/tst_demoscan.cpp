// The server program itself, installed in a system folder beside the demo
// database as in a shop: a simulated terminal scans demo codes and gets each
// product's description and price, and a loyalty card saved by the operator
// before the program started gets its bonus.

#include "FirebirdFixture.h"
#include "ServerProgram.h"
#include "TestFiles.h"
#include "TestNetwork.h"

#include <QProcess>
#include <QTest>

using testing_support::binPath;
using testing_support::FirebirdFixture;
using testing_support::ServerProgram;

class TestDemoScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoCodesAreAnsweredByTheServer() {
        QCOMPARE(QLocale::system().name(), QStringLiteral("pt_BR"));
        FirebirdFixture db(QStringLiteral("demo"));
        QVERIFY2(db.error().isEmpty(), qPrintable(db.error()));
        // The card table as the Card tab's Save left it in the program's folder.
        testing_support::writeFile(db.systemFolder() + QStringLiteral("cardtab.txt"),
                                   "1001|Jo\xe3o da Silva|120 pontos|\r\n");
        ServerProgram server(db.systemFolder(), qEnvironmentVariable("PS_BIN_DIR"));
        const QString error = server.start(60000);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(
            binPath(QStringLiteral("terminal-sim")),
            {QStringLiteral("scripted"), QStringLiteral("--port"), QString::number(server.port()),
             QStringLiteral("--pictures"), server.privatePath(QStringLiteral("pictures")),
             QStringLiteral("--code"), QStringLiteral("7890001000375"), QStringLiteral("--code"),
             QStringLiteral("7890001001853"), QStringLiteral("--code"),
             QStringLiteral("789000100037"), QStringLiteral("--code"), QStringLiteral("card:1001"),
             QStringLiteral("--code"), QStringLiteral("card:1002")});
        QVERIFY(sim.waitForFinished(30000));
        const QStringList lines =
            QString::fromUtf8(sim.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines,
                 (QStringList{
                     "REPLY 7890001000375 FOUND Arroz agulhinha Bom Preço 200 g | R$ 48,05",
                     "REPLY 7890001001853 FOUND Café torrado e moído Bom Preço 200 g | R$ 46,15",
                     "REPLY 789000100037 NOTFOUND",
                     "CARD 1001 FOUND João da Silva | 120 pontos",
                     "CARD 1002 NOTFOUND",
                 }));
        QCOMPARE(sim.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDemoScan)
#include "tst_demoscan.moc"
