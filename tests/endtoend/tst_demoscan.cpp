// The server program itself, installed in a system folder beside the demo
// database as in a shop: a simulated terminal scans demo codes and gets each
// product's description and price.

#include "FirebirdFixture.h"
#include "TestNetwork.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using testing_support::FirebirdFixture;

using testing_support::binPath;
using testing_support::freePort;
using testing_support::listening;

namespace {} // namespace

class TestDemoScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoCodesAreAnsweredByTheServer() {
        QCOMPARE(QLocale::system().name(), QStringLiteral("pt_BR"));
        FirebirdFixture db(QStringLiteral("demo"));
        QVERIFY2(db.error().isEmpty(), qPrintable(db.error()));
        const QString folder = db.systemFolder();
        for (const QString &file :
             {QStringLiteral("servidor-varev"), QStringLiteral("libsc501ger.so"),
              QStringLiteral("termlib.ini")})
            QVERIFY2(QFile::copy(binPath(file), folder + file), qPrintable(file));
        QFile program(folder + QStringLiteral("GerenciadorMORV.exe"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();

        // The server's own files (single-instance lock, session-start entry)
        // stay in a folder of this test.
        QTemporaryDir home;
        const quint16 port = freePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TERMLIB_PORT"), QString::number(port));
        env.insert(QStringLiteral("TMPDIR"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        QProcess server;
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedChannels);
        server.start(folder + QStringLiteral("servidor-varev"), {});
        QVERIFY(server.waitForStarted());
        const auto stop = qScopeGuard([&server] {
            server.terminate();
            if (!server.waitForFinished(10000))
                server.kill();
            server.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(listening(port) || server.state() == QProcess::NotRunning, 60000);
        QVERIFY2(server.state() == QProcess::Running, "the server ended before taking terminals");

        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(binPath(QStringLiteral("terminal-sim")),
                  {QStringLiteral("scripted"), QStringLiteral("--port"), QString::number(port),
                   QStringLiteral("--pictures"), home.filePath(QStringLiteral("pictures")),
                   QStringLiteral("--code"), QStringLiteral("7890001000375"),
                   QStringLiteral("--code"), QStringLiteral("7890001001853"),
                   QStringLiteral("--code"), QStringLiteral("789000100037"),
                   QStringLiteral("--code"), QStringLiteral("card:1001")});
        QVERIFY(sim.waitForFinished(30000));
        const QStringList lines =
            QString::fromUtf8(sim.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines,
                 (QStringList{
                     "REPLY 7890001000375 FOUND Arroz agulhinha Bom Preço 200 g | R$ 48,05",
                     "REPLY 7890001001853 FOUND Café torrado e moído Bom Preço 200 g | R$ 46,15",
                     "REPLY 789000100037 NOTFOUND",
                     "CARD 1001 NOTFOUND",
                 }));
        QCOMPARE(sim.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDemoScan)
#include "tst_demoscan.moc"
