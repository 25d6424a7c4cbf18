// servidor-varev --headless, installed in a system folder as in a shop and
// started with no display at all: it answers scans, cards and picture lists
// from the real database and its files, stops on SIGTERM with status 0 within
// 2 s, says why on the standard error when it cannot start, links no Qt
// Widgets, and its systemd unit passes systemd-analyze.

#include "FirebirdFixture.h"
#include "ServerProgram.h"
#include "TestFiles.h"
#include "TestNetwork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using testing_support::binPath;
using testing_support::FirebirdFixture;
using testing_support::readFile;
using testing_support::ServerProgram;
using testing_support::writeFile;

namespace {

// Arguments passed to the server program in each headless start below.
const QStringList kHeadless{QStringLiteral("--headless")};

// The shared libraries a program loads, as the dynamic linker resolves them.
QString loadedLibraries(const QString &program) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    // An empty result, from a failing ldd or one running longer than 10 s, makes the caller's
    // libQt6Core check fail and print it.
    if (!ldd.waitForFinished(10000) || ldd.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}

} // namespace

// Each slot builds its own database fixture and server program, so no state passes between slots.
class TestHeadless : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWithoutDisplayAndStopsOnSigterm() {
        QCOMPARE(QLocale::system().name(), QStringLiteral("pt_BR"));
        FirebirdFixture db(QStringLiteral("demo"));
        QVERIFY2(db.error().isEmpty(), qPrintable(db.error()));
        // The card and picture tables as the console's Save left them.
        writeFile(db.systemFolder() + QStringLiteral("cardtab.txt"),
                  "1001|Jo\xe3o da Silva|120 pontos|\r\n");
        writeFile(db.systemFolder() + QStringLiteral("images.txt"),
                  "bemvindo.bmp|2|3|\r\noferta.bmp|2|3|\r\n");
        ServerProgram server(db.systemFolder(), qEnvironmentVariable("PS_BIN_DIR"));
        // noDisplay starts the program with no display. keepErrors keeps its standard error, which
        // the failure message appends through server.errors().
        const QString error =
            server.start(60000, {.arguments = kHeadless, .noDisplay = true, .keepErrors = true});
        QVERIFY2(error.isEmpty(), qPrintable(error + server.errors()));

        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(
            binPath(QStringLiteral("terminal-sim")),
            {QStringLiteral("scripted"), QStringLiteral("--port"), QString::number(server.port()),
             QStringLiteral("--pictures"), server.privatePath(QStringLiteral("pictures")),
             QStringLiteral("--code"), QStringLiteral("7890001000375"), QStringLiteral("--code"),
             QStringLiteral("789000100037"), QStringLiteral("--code"), QStringLiteral("card:1001"),
             QStringLiteral("--code"), QStringLiteral("card:1002")});
        QVERIFY(sim.waitForFinished(30000));
        // Only the exact 13-digit code is found; its 12-digit prefix gives NOTFOUND, and card 1002
        // is not in cardtab.txt.
        QCOMPARE(QString::fromUtf8(sim.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{
                     "REPLY 7890001000375 FOUND Arroz agulhinha Bom Preço 200 g | R$ 48,05",
                     "REPLY 789000100037 NOTFOUND",
                     "CARD 1001 FOUND João da Silva | 120 pontos",
                     "CARD 1002 NOTFOUND",
                 }));
        QCOMPARE(sim.exitCode(), 0);

        // A terminal asks for its pictures (reply 392) and stores the two of
        // images.txt in slots 1 and 2.
        QProcess pictures;
        pictures.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString stored = server.privatePath(QStringLiteral("stored"));
        pictures.start(binPath(QStringLiteral("terminal-sim")),
                       {QStringLiteral("load"), QStringLiteral("--port"),
                        QString::number(server.port()), QStringLiteral("--pictures"), stored,
                        QStringLiteral("--rate"), QStringLiteral("0"),
                        QStringLiteral("--ask-pictures"), QStringLiteral("10"),
                        QStringLiteral("--expect-pictures"), QStringLiteral("5"),
                        QStringLiteral("--duration"), QStringLiteral("30")});
        QVERIFY(pictures.waitForFinished(40000));
        const QString report = QString::fromUtf8(pictures.readAllStandardOutput());
        // The simulator's report must contain this exact phrase; when it does not, the whole
        // report is printed.
        QVERIFY2(report.contains(QStringLiteral("pictures asked 1 holding 1")), qPrintable(report));
        // Each of the two slots must hold exactly one file matching t*-slotNNN.bmp, so a picture
        // stored twice or not at all fails.
        for (const QString &slot : {QStringLiteral("slot001"), QStringLiteral("slot002")})
            QCOMPARE(
                QDir(stored)
                    .entryList({QStringLiteral("t*-") + slot + QStringLiteral(".bmp")}, QDir::Files)
                    .size(),
                1);

        QProcess &program = server.process();
        QElapsedTimer took;
        took.start();
        // The signal goes straight to the server's process id, and the 2 s limit is measured from
        // here to the program's exit.
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        // The 10 s wait turns a slow stop into a failure that shows its elapsed time, rather than
        // a hang.
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        const qint64 ms = took.elapsed();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(ms <= 2000, qPrintable(QStringLiteral("ended after %1 ms").arg(ms)));
        // A clean stop must leave nothing on standard error.
        QCOMPARE(server.errors(), QString());

        // The daily log holds the start, the not-found scan and the stop; the
        // not-found report and its day's CSV were saved at the stop.
        const QDir logs(db.systemFolder() + QStringLiteral("logs"));
        // Exactly one daily log must exist, so the start, the scans and the stop all went into the
        // same file.
        const QStringList days = logs.entryList({QStringLiteral("servidor-*.log")}, QDir::Files);
        QCOMPARE(days.size(), 1);
        const QByteArray log = readFile(logs.filePath(days.first()));
        for (const char *part : {"SIGTERM", "789000100037"})
            QVERIFY2(log.contains(part), part);
        // The not-found code must be saved to naoencontrados.txt, and exactly one naoencontrados
        // CSV must be in the logs folder.
        QVERIFY(readFile(db.systemFolder() + QStringLiteral("naoencontrados.txt"))
                    .contains("789000100037"));
        QCOMPARE(logs.entryList({QStringLiteral("naoencontrados-*.csv")}, QDir::Files).size(), 1);
    }

    // A table this size keeps the first load running past the signal.
    void sigtermDuringPriceLoad() {
        FirebirdFixture db(QStringLiteral("bench"), QStringLiteral("300000"));
        QVERIFY2(db.error().isEmpty(), qPrintable(db.error()));
        ServerProgram server(db.systemFolder(), qEnvironmentVariable("PS_BIN_DIR"));
        const QString error =
            server.start(60000, {.arguments = kHeadless, .noDisplay = true, .keepErrors = true});
        QVERIFY2(error.isEmpty(), qPrintable(error + server.errors()));
        // The pause comes after start() has returned, so the signal lands while the first load of
        // the 300000-size bench table is running. The stop must still come within 2 s and with
        // status 0.
        QTest::qWait(300);
        QProcess &program = server.process();
        QElapsedTimer took;
        took.start();
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        const qint64 ms = took.elapsed();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The elapsed time is printed on every run, whether or not it passes.
        qInfo("ended %lld ms after the signal", ms);
        QVERIFY2(ms <= 2000, qPrintable(QStringLiteral("ended after %1 ms").arg(ms)));
        QCOMPARE(server.errors(), QString());
    }

    void startFailureSaysWhy() {
        FirebirdFixture db(QStringLiteral("demo"));
        QVERIFY2(db.error().isEmpty(), qPrintable(db.error()));
        ServerProgram server(db.systemFolder(), qEnvironmentVariable("PS_BIN_DIR"));
        // With managementProgram off, the program must exit normally with code 1 before taking
        // terminals. Its standard error must say what was not found, naming the system folder.
        const QString error = server.start(60000, {.arguments = kHeadless,
                                                   .noDisplay = true,
                                                   .managementProgram = false,
                                                   .keepErrors = true});
        QCOMPARE(error, QStringLiteral("the server ended before taking terminals"));
        QProcess &program = server.process();
        QCOMPARE(program.state(), QProcess::NotRunning);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString errors = server.errors();
        QVERIFY2(errors.contains(QStringLiteral("Gerenciador MORV não encontrado em ") +
                                 db.systemFolder()),
                 qPrintable(errors));
    }

    void widgetsOnlyInTheWindow_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("widgets");
        // The headless program must link Qt Core but not Qt Widgets, and the windowed program must
        // link both.
        QTest::newRow("servidor-varev-headless") << "servidor-varev-headless" << false;
        QTest::newRow("servidor-varev") << "servidor-varev" << true;
    }

    void widgetsOnlyInTheWindow() {
        QFETCH(QString, program);
        QFETCH(bool, widgets);
        const QString libraries = loadedLibraries(binPath(program));
        QVERIFY2(libraries.contains(QLatin1String("libQt6Core")), qPrintable(libraries));
        // ldd names each library by file, so a substring check on libQt6Widgets shows whether it
        // is loaded.
        QCOMPARE(libraries.contains(QLatin1String("libQt6Widgets")), widgets);
    }

    void unitFilePassesSystemdAnalyze() {
        const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        // The test is skipped, not failed, where systemd-analyze is not installed.
        if (analyze.isEmpty())
            QSKIP("systemd-analyze is not installed");
        // The unit as shipped, its installation folder moved to one that holds
        // the program.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString unit = QString::fromUtf8(
            readFile(qEnvironmentVariable("PS_SOURCE_DIR") + "/packaging/servidor-varev.service"));
        // The shipped unit must start the program with --headless from its install folder. That
        // folder is then replaced by a temporary one holding a copy of the program, so ExecStart
        // names a file that exists.
        QVERIFY(unit.contains(QLatin1String("ExecStart=/opt/morv/servidor-varev --headless")));
        QVERIFY(QFile::copy(binPath(QStringLiteral("servidor-varev")),
                            folder.filePath(QStringLiteral("servidor-varev"))));
        const QString path = folder.filePath(QStringLiteral("servidor-varev.service"));
        writeFile(path, QString(unit).replace(QStringLiteral("/opt/morv"), folder.path()).toUtf8());
        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start(analyze, {QStringLiteral("verify"), path});
        QVERIFY(verify.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(verify.readAll());
        // On a machine not booted with systemd, verify cannot run, and that output skips the test.
        if (output.contains(QLatin1String("System has not been booted with systemd")))
            QSKIP("systemd-analyze cannot verify on a machine not booted with systemd");
        QVERIFY2(verify.exitCode() == 0, qPrintable(output));
        // Exit code 0 is not enough: any message that names the unit file, as
        // servidor-varev.service:, also fails the test.
        QVERIFY2(!output.contains(QLatin1String("servidor-varev.service:")), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
