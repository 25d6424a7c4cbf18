// The daily log: its lines, the file of each day, the days kept, a failing or
// stuck disk.

#include "TestFiles.h"
#include "app/DailyLog.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

using app::DailyLog;
using testing_support::readFile;
using testing_support::writeFile;

// Registers DailyLog::Kind with the meta-type system so the lineFormat data table can hold it in a
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(DailyLog::Kind)

namespace {

// QDateTime built without a time spec is local time, so the log's clock reads exactly this local
// day and time. For example, 2026-12-13 09:30:00.000 gives lines stamped "09:30:00.000" in that
// day's file.
qint64 msAt(QDate day, QTime time) {
    return QDateTime(day, time).toMSecsSinceEpoch();
}

// What the test does to the disk: fail every append, hold the writer inside
// one, or pass the bytes to the real files.
struct Disk {
    // When set, every append that gets past the hold gate returns false with a no-space reason. It
    // is atomic because the log's writer reads it while the test thread flips it.
    std::atomic<bool> failing{false};
    // False makes appends report success without writing any file. The stuck-close case uses this
    // so the append left behind after the log is gone touches nothing on disk.
    std::atomic<bool> realFiles{true};
    // Counts appends that passed the gate, successful or failing. A held append is counted only
    // once it is released, so a rising count shows retries are happening.
    std::atomic<int> appends{0};
    // Guards held and inside; the writer waits on changed until held is false.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    // Number of appends currently waiting at the gate, raised before the wait and lowered after
    // it.
    int inside = 0;

    // From now on, each append blocks at the gate until release().
    void hold() {
        std::lock_guard lock(mutex);
        held = true;
    }
    // Clears held under the lock, then notifies outside it. Every waiting writer wakes, rechecks
    // the predicate and leaves the gate.
    void release() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        changed.notify_all();
    }
    // True once an append has reached the gate. This is how a test knows the writer thread is
    // really stuck and not merely late.
    bool writerInside() {
        std::lock_guard lock(mutex);
        return inside > 0;
    }
};

// The log's writer in these tests. Each append first passes Disk's gate, then fails, succeeds
// silently, or forwards to the real file writer, as Disk says.
class TestWriter : public app::LogFileWriter {
public:
    explicit TestWriter(std::shared_ptr<Disk> disk)
        : disk_(std::move(disk)) {}

    // The predicate wait returns at once when the disk is not held and ignores spurious wakeups.
    // Counting inside around the wait lets the test observe a writer blocked here.
    bool append(const QString &path, const QByteArray &bytes, QString &reason) override {
        {
            std::unique_lock lock(disk_->mutex);
            ++disk_->inside;
            disk_->changed.wait(lock, [&] { return !disk_->held; });
            --disk_->inside;
        }
        ++disk_->appends;
        if (disk_->failing) {
            reason = QStringLiteral("Não há espaço disponível no dispositivo");
            return false;
        }
        // With real files off it succeeds without calling real_. Otherwise the result and the
        // failure reason are those of the real writer, so an OS error text reaches writeFailed.
        return !disk_->realFiles || real_->append(path, bytes, reason);
    }

private:
    // Shared with the fixture, so Disk stays alive for a writer left running after the log and
    // fixture have gone.
    std::shared_ptr<Disk> disk_;
    // Each TestWriter owns its own real writer from app::makeFileWriter, used only when realFiles
    // is set.
    std::unique_ptr<app::LogFileWriter> real_ = app::makeFileWriter();
};

// A log on a test clock and a test disk, quick to flush and to retry.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<Disk> disk = std::make_shared<Disk>();
    // Shared between the fixture and the clock lambda. A store here is what the log sees on its
    // next clock call, on whatever thread reads it. It starts at 2026-12-13 09:30:00.000.
    std::shared_ptr<std::atomic<qint64>> now =
        std::make_shared<std::atomic<qint64>>(msAt(QDate(2026, 12, 13), QTime(9, 30, 0)));

    QString folder() const { return dir.filePath(QStringLiteral("logs")); }
    // The path the log is expected to use for a day, built from the log's own fileName, so tests
    // never spell out the date format.
    QString fileOf(QDate day) const { return QDir(folder()).filePath(DailyLog::fileName(day)); }

    // Short flush, retry and stop intervals (5, 10 and 300 ms) keep every QTRY wait and bounded
    // close brief. queueLines caps the lines waiting for the writer; the stuck-writer test lowers
    // it to 100.
    std::unique_ptr<DailyLog> makeLog(int queueLines = 1000) {
        app::DailyLogOptions options;
        // Copies the shared pointer, so the clock stays valid as long as the log holds it.
        options.clock = [now = now] {
            return now->load();
        };
        options.writer = std::make_unique<TestWriter>(disk);
        options.queueLines = queueLines;
        options.flushInterval = std::chrono::milliseconds(5);
        options.retryInterval = std::chrono::milliseconds(10);
        options.stopWait = std::chrono::milliseconds(300);
        return std::make_unique<DailyLog>(folder(), std::move(options));
    }
};

} // namespace

class TestDailyLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row's expected bytes are the clock time to the millisecond, a bracketed tag for every
    // kind but Plain, the text in UTF-8, and one newline.
    void lineFormat_data() {
        QTest::addColumn<DailyLog::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << DailyLog::Kind::Plain << QStringLiteral("olá")
                               << QByteArray("09:30:00.007 ol\xc3\xa1\n");
        QTest::newRow("tag and accents in UTF-8")
            << DailyLog::Kind::Error << QStringLiteral("Não há conexão: ação")
            << QByteArray(
                   "09:30:00.007 [erro] N\xc3\xa3o h\xc3\xa1 conex\xc3\xa3o: a\xc3\xa7\xc3\xa3o\n");
        // Each of "\r\n", "\n" and a lone "\r" becomes " | ", so "um\r\ndois\ntrês\r" gives "um |
        // dois | três | " on a single line.
        QTest::newRow("line breaks kept on one line")
            << DailyLog::Kind::Database << QStringLiteral("um\r\ndois\ntrês\r")
            << QByteArray("09:30:00.007 [banco] um | dois | tr\xc3\xaas | \n");
        // The escape character is dropped while the tab is kept, so "#78\x1b[2J9\t0" is logged as
        // "#78 [2J9\t0".
        QTest::newRow("control characters")
            << DailyLog::Kind::Received << QStringLiteral("#78\x1b[2J9\t0")
            << QByteArray("09:30:00.007 [recebido] #78 [2J9\t0\n");
    }
    void lineFormat() {
        QFETCH(DailyLog::Kind, kind);
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        Fixture f;
        // Seven milliseconds past the second shows the zero-padded field ".007".
        f.now->store(msAt(QDate(2026, 12, 13), QTime(9, 30, 0, 7)));
        // The log is a temporary destroyed at the end of this statement. Its destructor must
        // therefore have written the line before readFile runs.
        f.makeLog()->write(kind, text);
        QCOMPARE(readFile(f.fileOf(QDate(2026, 12, 13))), line);
    }

    // One millisecond before midnight and one after land in different files: each line goes to the
    // file of its own clock time. The stop line is written to the newer day.
    void dayChangeRollsTheFile() {
        Fixture f;
        auto log = f.makeLog();
        f.now->store(msAt(QDate(2026, 12, 13), QTime(23, 59, 59, 999)));
        log->write(QStringLiteral("antes"));
        f.now->store(msAt(QDate(2026, 12, 14), QTime(0, 0, 0, 1)));
        log->write(QStringLiteral("depois"));
        log->programStopped(QStringLiteral("1.0"));
        log.reset();
        QCOMPARE(readFile(f.fileOf(QDate(2026, 12, 13))), QByteArray("23:59:59.999 antes\n"));
        QCOMPARE(
            readFile(f.fileOf(QDate(2026, 12, 14))),
            QByteArray("00:00:00.001 depois\n00:00:00.001 [programa] fim, vers\xc3\xa3o 1.0\n"));
    }

    // Thirty older daily files exist beforehand. After the log starts, only today plus the 29 days
    // before it may remain, and every name that does not exactly match the daily pattern must be
    // left alone.
    void newestThirtyDaysKept() {
        Fixture f;
        const QDate today(2026, 12, 13);
        for (int back = 1; back <= 30; ++back)
            writeFile(f.fileOf(today.addDays(-back)), "x\n");
        // Each unrelated name differs from a daily file in one way: no date, month 13, a one-digit
        // month, a suffix after .log, a capital letter, another prefix and extension, or another
        // name altogether.
        const QStringList unrelated{QStringLiteral("servidor.log"),
                                    QStringLiteral("servidor-2026-13-01.log"),
                                    QStringLiteral("servidor-2020-1-01.log"),
                                    QStringLiteral("servidor-2020-01-01.log.1"),
                                    QStringLiteral("Servidor-2020-01-01.log"),
                                    QStringLiteral("naoencontrados-2020-01-01.csv"),
                                    QStringLiteral("outro.txt")};
        for (const QString &name : unrelated)
            writeFile(QDir(f.folder()).filePath(name), "y\n");

        // At start: today and the 29 days before it.
        auto log = f.makeLog();
        // QTRY because pruning is not guaranteed to have finished when the constructor returns.
        QTRY_VERIFY(!QFile::exists(f.fileOf(today.addDays(-30))));
        for (int back = 1; back <= 29; ++back)
            QVERIFY2(QFile::exists(f.fileOf(today.addDays(-back))),
                     qPrintable(QString::number(back)));
        log->write(QStringLiteral("hoje"));

        // At the day change, with no line written since.
        f.now->store(msAt(today.addDays(1), QTime(0, 0, 5)));
        QTRY_VERIFY(!QFile::exists(f.fileOf(today.addDays(-29))));
        log->write(QStringLiteral("amanhã"));
        log.reset();
        QStringList left = QDir(f.folder()).entryList(QDir::Files);
        for (const QString &name : unrelated)
            QVERIFY2(left.removeOne(name), qPrintable(name));
        // Thirty daily files remain: tomorrow, today, and days 1 to 28 back.
        QCOMPARE(left.size(), 30);
        QVERIFY(left.contains(DailyLog::fileName(today.addDays(1))));
        QVERIFY(left.contains(DailyLog::fileName(today.addDays(-28))));
    }

    void writeFailureReportedOnceAndRecoveryOnce() {
        Fixture f;
        auto log = f.makeLog();
        // Spies record writeFailed and writeRecovered on the thread that checks them, so
        // QTRY_COMPARE can poll their sizes.
        QSignalSpy failed(log.get(), &DailyLog::writeFailed);
        QSignalSpy recovered(log.get(), &DailyLog::writeRecovered);
        f.disk->failing = true;
        log->write(QStringLiteral("um"));
        QTRY_COMPARE(failed.size(), 1);
        // The failure signal's first argument carries the writer's reason text.
        QVERIFY(failed.first().first().toString().contains(QStringLiteral("Não há espaço")));

        // Later lines and several retries fail too: no second report.
        log->write(QStringLiteral("dois"));
        const int appends = f.disk->appends;
        // At least three more appends show the log keeps retrying on its 10 ms retry interval
        // while the disk fails.
        QTRY_VERIFY(f.disk->appends >= appends + 3);
        log->write(QStringLiteral("três"));
        // Thirty milliseconds gives about three more retry intervals, time for a second report to
        // appear if one were sent.
        QTest::qWait(30);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(recovered.size(), 0);

        f.disk->failing = false;
        // Once appends succeed again, exactly one recovery is reported.
        QTRY_COMPARE(recovered.size(), 1);
        log->write(QStringLiteral("quatro"));
        log.reset();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(recovered.size(), 1);
        const QList<QByteArray> lines = readFile(f.fileOf(QDate(2026, 12, 13))).split('\n');
        // Five lines and the empty piece after the last newline. The lines queued during the
        // failure come first, in order, then the recovery note, then the new line.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QByteArray("09:30:00.000 um"));
        QCOMPARE(lines[1], QByteArray("09:30:00.000 dois"));
        QCOMPARE(lines[2], QByteArray("09:30:00.000 tr\xc3\xaas"));
        QVERIFY(lines[3].startsWith("09:30:00.000 [registro] a grava\xc3\xa7\xc3\xa3o voltou"));
        QCOMPARE(lines[4], QByteArray("09:30:00.000 quatro"));
        QCOMPARE(lines[5], QByteArray());
    }

    // /dev/full accepts opens but fails every write for lack of space. Linking today's file to it
    // makes the real file writer fail.
    void fullDiskOfTheRealFiles() {
        if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
            QSKIP("no /dev/full here");
        Fixture f;
        const QString file = f.fileOf(QDate(2026, 12, 13));
        QVERIFY(QDir().mkpath(f.folder()));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), file));
        auto log = f.makeLog();
        QSignalSpy failed(log.get(), &DailyLog::writeFailed);
        QSignalSpy recovered(log.get(), &DailyLog::writeRecovered);
        log->write(QStringLiteral("um"));
        QTRY_COMPARE(failed.size(), 1);
        // The message names the log folder in the platform's separator style.
        QVERIFY(failed.first().first().toString().contains(QDir::toNativeSeparators(f.folder())));

        // Removing the link lets the next retry create an ordinary file, so the real writer
        // recovers.
        QVERIFY(QFile::remove(file));
        QTRY_COMPARE(recovered.size(), 1);
        log.reset();
        QCOMPARE(failed.size(), 1);
        const QByteArray bytes = readFile(file);
        // The line kept through the failure is written first, followed by the recovery note.
        QVERIFY2(
            bytes.startsWith("09:30:00.000 um\n09:30:00.000 [registro] a grava\xc3\xa7\xc3\xa3o"),
            bytes.constData());
    }

    void callerNeverWaitsForAStuckWriter() {
        Fixture f;
        auto log = f.makeLog(100);
        f.disk->hold();
        log->write(QStringLiteral("primeira"));
        QTRY_VERIFY(f.disk->writerInside());

        // The writer holds "primeira": 100 lines fill the queue, 250 are dropped.
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 350; ++i)
            log->write(QStringLiteral("linha %1").arg(i));
        // One second bounds 350 writes, far more than any single write could take if it waited for
        // the stuck writer.
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(log->droppedLines(), 250);

        f.disk->release();
        const QString file = f.fileOf(QDate(2026, 12, 13));
        // After release the writer drains the queue and then writes the dropped count as a log
        // note.
        QTRY_VERIFY(readFile(file).contains("250 linhas perdidas"));
        log->write(QStringLiteral("depois"));
        log.reset();
        const QList<QByteArray> lines = readFile(file).split('\n');
        // 104 pieces: "primeira", 100 queued lines, the drop note, "depois", and the empty piece
        // after the final newline.
        QCOMPARE(lines.size(), 1 + 100 + 1 + 1 + 1);
        QCOMPARE(lines[0], QByteArray("09:30:00.000 primeira"));
        QCOMPARE(lines[100], QByteArray("09:30:00.000 linha 99"));
        QCOMPARE(lines[101], QByteArray("09:30:00.000 [registro] 250 linhas perdidas: fila cheia"));
        QCOMPARE(lines[102], QByteArray("09:30:00.000 depois"));
    }

    // Destroying the log while its writer is stuck must return within the stop wait (300 ms),
    // checked against a loose 2 s bound.
    void closingWaitsBoundedForAStuckWriter() {
        Fixture f;
        // The abandoned append then finishes without writing into the temporary folder.
        f.disk->realFiles = false;
        auto log = f.makeLog();
        f.disk->hold();
        log->write(QStringLiteral("presa"));
        QTRY_VERIFY(f.disk->writerInside());
        QElapsedTimer timer;
        timer.start();
        log.reset();
        QVERIFY(timer.elapsed() < 2000);
        // The writer left behind ends on its own once the disk answers.
        f.disk->release();
    }
};

// A core application with no widgets; the spies and QTRY macros only need the event loop.
QTEST_GUILESS_MAIN(TestDailyLog)
#include "tst_dailylog.moc"
