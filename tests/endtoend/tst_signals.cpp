// The server program ends in order on SIGTERM, SIGINT and SIGHUP, also in the
// middle of a price load with terminals connected: exit status 0 within
// 2 seconds, the close-time files written, no question asked.

#include "FirebirdFixture.h"
#include "ServerProgram.h"
#include "TestFiles.h"
#include "TestNetwork.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>

using testing_support::binPath;
using testing_support::FirebirdFixture;
using testing_support::readFile;
using testing_support::ServerProgram;

class TestSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalClosesInOrder_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("rows");   // products in the database
        QTest::addColumn<int>("waitMs"); // after the program takes terminals
        // A table this size takes the first load well past the signal.
        QTest::newRow("SIGTERM during a price load") << int(SIGTERM) << 300000 << 300;
        QTest::newRow("SIGINT after the load") << int(SIGINT) << 1000 << 3000;
        QTest::newRow("SIGHUP after the load") << int(SIGHUP) << 1000 << 3000;
    }

    void signalClosesInOrder() {
        QFETCH(int, signal);
        QFETCH(int, rows);
        QFETCH(int, waitMs);
        FirebirdFixture db(QStringLiteral("bench"), QString::number(rows));
        QVERIFY2(db.error().isEmpty(), qPrintable(db.error()));
        ServerProgram server(db.systemFolder(), qEnvironmentVariable("PS_BIN_DIR"));
        const QString error = server.start(60000);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QProcess terminals;
        terminals.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        terminals.start(binPath(QStringLiteral("terminal-sim")),
                        {QStringLiteral("scripted"), QStringLiteral("--port"),
                         QString::number(server.port()), QStringLiteral("--terminals"),
                         QStringLiteral("5"), QStringLiteral("--rate"), QStringLiteral("20"),
                         QStringLiteral("--duration"), QStringLiteral("60"),
                         QStringLiteral("--code"), QStringLiteral("0000000000000")});
        QVERIFY(terminals.waitForStarted());
        QTest::qWait(waitMs);

        QProcess &program = server.process();
        QElapsedTimer took;
        took.start();
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        const qint64 ms = took.elapsed();
        terminals.kill();
        terminals.waitForFinished();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        qInfo("ended %lld ms after the signal", ms);
        QVERIFY2(ms <= 2000, qPrintable(QStringLiteral("ended after %1 ms").arg(ms)));
        // The close-time saves: the settings and the instant image.
        QVERIFY(readFile(db.systemFolder() + QStringLiteral("tc501.ini")).contains("timeex=4"));
        QVERIFY(readFile(db.systemFolder() + QStringLiteral("temp.bmp")).startsWith("BM"));
    }
};

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
