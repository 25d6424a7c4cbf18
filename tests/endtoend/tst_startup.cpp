// The server program started while the database is shut down: the terminals'
// port opens anyway, and once the database is back a scan is answered within
// 15 seconds, without anyone closing a box or restarting anything.

#include "FirebirdFixture.h"
#include "ServerProgram.h"
#include "TestNetwork.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

using testing_support::binPath;
using testing_support::FirebirdFixture;
using testing_support::ServerProgram;

class TestStartup : public QObject {
    Q_OBJECT

    // One scan of a simulated terminal: its output line.
    static QString scan(quint16 port, const QString &code) {
        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(binPath(QStringLiteral("terminal-sim")),
                  {QStringLiteral("scripted"), QStringLiteral("--port"), QString::number(port),
                   QStringLiteral("--timeout"), QStringLiteral("1000"), QStringLiteral("--code"),
                   code});
        sim.waitForFinished(10000);
        return QString::fromUtf8(sim.readAllStandardOutput()).trimmed();
    }

private Q_SLOTS:
    void startsWithTheDatabaseDownAndAnswersOnceItIsBack() {
        FirebirdFixture db(QStringLiteral("demo"));
        QVERIFY2(db.error().isEmpty(), qPrintable(db.error()));
        QCOMPARE(db.admin({QStringLiteral("shut")}), QString());
        ServerProgram server(db.systemFolder(), qEnvironmentVariable("PS_BIN_DIR"));
        const QString error = server.start(30000);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString code = QStringLiteral("7890001000375");
        QCOMPARE(scan(server.port(), code), QStringLiteral("REPLY 7890001000375 NOANSWER"));

        QCOMPARE(db.admin({QStringLiteral("online")}), QString());
        QElapsedTimer back;
        back.start();
        QString answer;
        while (back.elapsed() < 20000 && !answer.contains(QLatin1String("FOUND")))
            answer = scan(server.port(), code);
        qInfo("answered %lld ms after the database came back", back.elapsed());
        QCOMPARE(answer, QStringLiteral("REPLY 7890001000375 FOUND Arroz agulhinha Bom Preço "
                                        "200 g | R$ 48,05"));
        QVERIFY(back.elapsed() <= 15000);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
