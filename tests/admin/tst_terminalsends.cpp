// What the console sends terminals, without a window and against the
// in-process library: the instant text's walk, the display values and the
// library's paths, and the picture-list worker with its pool.

#include "FakeTerminalLibrary.h"
#include "TestFiles.h"
#include "admin/DisplayImage.h"
#include "admin/DisplayText.h"
#include "admin/DisplayValues.h"
#include "admin/ImageList.h"
#include "admin/ImageUpdatePool.h"
#include "admin/ImageUpdateWorker.h"
#include "admin/LanguageTexts.h"
#include "admin/LibraryPath.h"
#include "admin/SendablePictures.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace admin;
using testing_support::FakeTerminalLibrary;
using testing_support::readFile;
using testing_support::writeFile;

// This lets ImageList be a QTest data column type.
Q_DECLARE_METATYPE(ImageList)

namespace {

using Picture = FakeTerminalLibrary::Picture;

// A display picture with one black band, so pictures differ.
QImage band(int top) {
    // ClearDisplayImage gives a blank picture of the display's size. Rows top to top+7 are then
    // set to pixel value 0 across the whole width.
    QImage image;
    ClearDisplayImage(image);
    for (int y = top; y < top + 8; ++y)
        for (int x = 0; x < DisplayWidth; ++x)
            image.setPixel(x, y, 0);
    return image;
}

// Lets data rows be written as braced GridRows of filename, loop and pause, all as text.
ImageList rows(std::initializer_list<GridRow> list) {
    return ImageList(list);
}

// The calls a list sends, as "file width height slot loop pause flag" with
// the file relative to the program's folder.
QStringList described(const std::vector<Picture> &pictures, const QString &programDir) {
    QStringList lines;
    for (const Picture &p : pictures) {
        QString file = QString::fromLatin1(p.path);
        // Path bytes are read as Latin-1. The folder prefix is stripped only when the path lies
        // under programDir followed by '/'; any other path stays whole.
        if (file.startsWith(programDir + u'/'))
            file = file.mid(programDir.size() + 1);
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(file)
                     .arg(p.width)
                     .arg(p.height)
                     .arg(p.slot)
                     .arg(p.loop)
                     .arg(p.pause)
                     .arg(p.flag);
    }
    return lines;
}

// Every list sent to a terminal is framed by these upd.bmp calls: two before the pictures and
// Closing after them.
const QStringList Opening{QStringLiteral("upd.bmp 128 64 0 0 254 1"),
                          QStringLiteral("upd.bmp 0 0 255 0 0 0")};
const QString Closing = QStringLiteral("upd.bmp 128 64 0 0 0 1");

// The full call list expected for a list whose sent rows are given.
QStringList sequence(const QStringList &rows) {
    return Opening + rows + QStringList{Closing};
}

// Waits, without an event loop, until `ready` holds or 10 s passed.
template <typename F> bool waitFor(F ready) {
    // This polls every millisecond, up to 10000 times. The final ready() gives the answer even
    // when the loop ended by its count.
    for (int i = 0; i < 10000 && !ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
}

} // namespace

class TestTerminalSends : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // This folder lives inside dir_, which QTemporaryDir removes when the test object is
    // destroyed.
    QString program_; // the program's folder, with images/ and upd.bmp

    QString image(const QString &name) const {
        return program_ + QStringLiteral("/images/") + name;
    }

private Q_SLOTS:
    // Fixtures for the worker rows: sub/a.bmp is a name in a subfolder and 图.bmp a name
    // windows-1252 cannot hold. broken.png does not decode, and band.png is a PNG to be converted.
    void initTestCase() {
        program_ = dir_.filePath(QStringLiteral("programa"));
        QDir().mkpath(program_ + QStringLiteral("/images/sub"));
        saveDisplayImage(band(0), program_ + QStringLiteral("/upd.bmp"));
        saveDisplayImage(band(8), image(QStringLiteral("a.bmp")));
        saveDisplayImage(band(16), image(QStringLiteral("b.bmp")));
        saveDisplayImage(band(24), image(QStringLiteral("c.bmp")));
        saveDisplayImage(band(24), image(QStringLiteral("sub/a.bmp")));
        saveDisplayImage(band(24), image(QStringLiteral("图.bmp")));
        // program_ plus "/images/" plus this name comes to 258 characters, past the 255 bytes
        // libraryPath accepts.
        saveDisplayImage(band(24), image(QString(250 - program_.size(), u'x')));
        writeFile(image(QStringLiteral("broken.png")), "not a picture");
        QVERIFY(band(32).save(image(QStringLiteral("band.png"))));
    }

    // The text is trimmed and must be a whole number from 0 to 65535. "99999999999" is reported as
    // not a valid integer, not as out of range, because it does not fit a 32-bit int.
    void displayValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: refused
        QTest::addColumn<QString>("box");
        QTest::newRow("plain") << "4" << 4 << "";
        QTest::newRow("blanks around") << " 7 " << 7 << "";
        QTest::newRow("lowest") << "0" << 0 << "";
        QTest::newRow("highest") << "65535" << 65535 << "";
        QTest::newRow("past 16 bits") << "70000" << -1
                                      << "Time Exib: 70000 is out of range; give a whole "
                                         "number from 0 to 65535.";
        QTest::newRow("negative") << "-1" << -1
                                  << "Time Exib: -1 is out of range; give a whole number from 0 "
                                     "to 65535.";
        QTest::newRow("decimal") << "7,5" << -1 << "Time Exib: '7,5' is not a valid integer value.";
        QTest::newRow("empty") << "" << -1 << "Time Exib: '' is not a valid integer value.";
        QTest::newRow("past 32 bits")
            << "99999999999" << -1 << "Time Exib: '99999999999' is not a valid integer value.";
    }

    void displayValues() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, box);
        // displayValue and requireDisplayValue must agree. The latter either returns the same
        // value, with no box expected, or throws util::Error whose text names the field and
        // matches the row's box.
        QCOMPARE(displayValue(text).value_or(-1), value);
        try {
            QCOMPARE(
                requireDisplayValue(text, QStringLiteral("Time Exib"), LanguageTexts().refusals()),
                value);
            QVERIFY(box.isEmpty());
        } catch (const util::Error &e) {
            QCOMPARE(e.text(), box);
        }
    }

    void libraryPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes"); // empty: refused
        // libraryPath gives windows-1252 bytes. It refuses a character that encoding lacks, and
        // any result over 255 bytes: "/" plus 254 x's is 255 bytes and passes, one more fails.
        QTest::newRow("windows-1252")
            << QStringLiteral("/srv/Preços/temp.bmp") << QByteArray("/srv/Pre\xE7os/temp.bmp");
        QTest::newRow("euro sign")
            << QStringLiteral("/srv/€/a.bmp") << QByteArray("/srv/\x80/a.bmp");
        QTest::newRow("a character windows-1252 lacks")
            << QStringLiteral("/srv/图/a.bmp") << QByteArray();
        QTest::newRow("255 bytes")
            << QStringLiteral("/") + QString(254, u'x') << QByteArray("/") + QByteArray(254, 'x');
        QTest::newRow("256 bytes") << QStringLiteral("/") + QString(255, u'x') << QByteArray();
    }

    void libraryPaths() {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QCOMPARE(libraryPath(path).value_or(QByteArray()), bytes);
    }

    // Slots 0, 5 and 9 taken and three counted: three calls in slot order,
    // the lines in windows-1252 and cut to the library's 100 bytes.
    void instantTextWalksTheConnectedTable_data() {
        // A taken slot holds the socket 11 plus slot; NumSockConec says how many are taken. The
        // walk goes from slot 0, calls each nonzero slot, and stops once the count is reached.
        // Slots 0, 5 and 9 give sockets 11, 16 and 20.
        QTest::addColumn<QList<int>>("slots");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("calls");
        const QString call = QStringLiteral("bSendDisplayMsg(%1,65535,1)");
        QTest::newRow("slots 0, 5 and 9")
            << QList<int>{0, 5, 9} << 3 << QStringList{call.arg(11), call.arg(16), call.arg(20)};
        QTest::newRow("nobody connected") << QList<int>{} << 0 << QStringList{};
        QTest::newRow("the count reached before the table's end")
            << QList<int>{0, 5, 9} << 2 << QStringList{call.arg(11), call.arg(16)};
        // Even with the count unmet, only slot 1021 (socket 1032) is called, so the walk ends
        // before slot 1022.
        QTest::newRow("a count beyond the table: slots 1022 and 1023 never read")
            << QList<int>{1021, 1022, 1023} << 3 << QStringList{call.arg(1032)};
    }

    void instantTextWalksTheConnectedTable() {
        QFETCH(QList<int>, slots);
        QFETCH(int, count);
        QFETCH(QStringList, calls);
        FakeTerminalLibrary library;
        // Value-initialised, so every slot not set below is 0.
        TTABSOCK table{};
        for (const int slot : slots)
            table.TabSock[slot] = 11 + slot;
        table.NumSockConec = count;
        // 120 characters, so the second line shows the cut to 100 bytes.
        const QString line2 = QString(120, u'x');
        // The display time 65535 is passed through as the call's second argument.
        QCOMPARE(sendDisplayText(library, table, QStringLiteral("Promoção"), line2, 65535),
                 int(calls.size()));
        QCOMPARE(library.calls(), calls);
        for (const auto &sent : library.sent()) {
            QCOMPARE(sent.text1, QByteArray("Promo\xE7\xE3o"));
            QCOMPARE(sent.text2, QByteArray(100, 'x'));
        }
    }

    // Only rows whose filename is non-blank after trimming are checked (the " " row is not). Every
    // bad loop or pause goes into one message, one line per problem. Rows are numbered from 1 and
    // named by the given column titles.
    void listCheck_data() {
        QTest::addColumn<ImageList>("list");
        QTest::addColumn<QString>("box"); // empty: accepted
        QTest::newRow("good") << rows({{"a.bmp", "0", "3"}, {"b.bmp", "65535", "0"}}) << "";
        QTest::newRow("rows without a picture are not looked at")
            << rows({{"", "", ""}, {" ", "x", "-4"}}) << "";
        QTest::newRow("every bad value named")
            << rows({{"a.bmp", "0", "3"}, {"b.bmp", "1,5", "70000"}, {"c.bmp", "-1", "3"}})
            << "Row 2, Loop: '1,5' is not a valid integer value.\n"
               "Row 2, Pause: 70000 is out of range; give a whole number from 0 to 65535.\n"
               "Row 3, Loop: -1 is out of range; give a whole number from 0 to 65535.";
    }

    void listCheck() {
        QFETCH(ImageList, list);
        QFETCH(QString, box);
        try {
            checkImageList(
                list, {QStringLiteral("Filename"), QStringLiteral("Loop"), QStringLiteral("Pause")},
                LanguageTexts().refusals());
            QVERIFY(box.isEmpty());
        } catch (const util::Error &e) {
            QCOMPARE(e.text(), box);
        }
    }

    // The worker first asks the terminal's type. Type 1 gets nothing, and any higher type gets the
    // framed sequence. Each sent row uses its own row number as its slot, so a skipped row leaves
    // a gap. skipped counts refused rows, and complete is true exactly when anything was sent.
    void worker_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<ImageList>("list");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("skipped");
        const QString longName = QString(250 - program_.size(), u'x');
        QTest::newRow("type 1 gets nothing")
            << 1 << rows({{"a.bmp", "0", "3"}}) << QStringList{} << 0;
        QTest::newRow("an empty list: the three upd.bmp calls")
            << 2 << ImageList{} << sequence({}) << 0;
        QTest::newRow("a later type") << 7 << ImageList{} << sequence({}) << 0;
        QTest::newRow("rows 1 and 3, row 2 missing: slots 1 and 3")
            << 2 << rows({{"a.bmp", "2", "3"}, {"gone.bmp", "0", "3"}, {"c.bmp", "0", "5"}})
            << sequence({"images/a.bmp 128 64 1 2 3 1", "images/c.bmp 128 64 3 0 5 1"}) << 1;
        // " 1 " is trimmed to 1, as displayValue does; "x" and "2.5" are refused.
        QTest::newRow("loop or pause not an integer")
            << 2 << rows({{"a.bmp", "x", "3"}, {"b.bmp", "1", "2.5"}, {"c.bmp", " 1 ", "2"}})
            << sequence({"images/c.bmp 128 64 3 1 2 1"}) << 2;
        QTest::newRow("loop or pause out of range")
            << 2 << rows({{"a.bmp", "-1", "3"}, {"b.bmp", "0", "65536"}, {"c.bmp", "65535", "0"}})
            << sequence({"images/c.bmp 128 64 3 65535 0 1"}) << 2;
        // Only plain names directly inside images/ are sent. Here, unlike in checkImageList, an
        // empty filename is counted as skipped.
        QTest::newRow("names that are not a plain name in images")
            << 2
            << rows({{"../upd.bmp", "0", "3"},
                     {"sub/a.bmp", "0", "3"},
                     {"", "0", "3"},
                     {"C:a.bmp", "0", "3"}})
            << sequence({}) << 4;
        // Both names fail libraryPath, so only b.bmp goes, in its own slot 3.
        QTest::newRow("paths the library cannot take")
            << 2 << rows({{longName, "0", "3"}, {"图.bmp", "0", "3"}, {"b.bmp", "0", "3"}})
            << sequence({"images/b.bmp 128 64 3 0 3 1"}) << 2;
        QTest::newRow("a picture that does not decode")
            << 2 << rows({{"broken.png", "0", "3"}}) << sequence({}) << 1;
        // ImageSlots plus 2 identical rows: slots 1 to ImageSlots are sent, and the two extra rows
        // are neither sent nor counted as skipped.
        ImageList full(ImageSlots + 2, GridRow{"a.bmp", "0", "1"});
        QStringList slots;
        for (int slot = 1; slot <= ImageSlots; ++slot)
            slots << QStringLiteral("images/a.bmp 128 64 %1 0 1 1").arg(slot);
        QTest::newRow("rows past the terminal's 254 slots") << 2 << full << sequence(slots) << 0;
    }

    void worker() {
        QFETCH(int, type);
        QFETCH(ImageList, list);
        QFETCH(QStringList, sent);
        QFETCH(int, skipped);
        FakeTerminalLibrary library;
        library.setType(9, type);
        SendablePictures pictures;
        // The stop flag stays false, so the worker runs to the end.
        const std::atomic<bool> stop = false;
        const ImageUpdateResult result =
            ImageUpdateWorker(library, 9, list, program_, pictures, stop);
        QCOMPARE(described(library.pictures(), program_), sent);
        QCOMPARE(library.calls().first(), QStringLiteral("iTypeTerm(9)"));
        for (const Picture &p : library.pictures())
            QCOMPARE(p.terminal, 9);
        QCOMPARE(result.skipped, skipped);
        QCOMPARE(result.complete, !sent.isEmpty());
    }

    // A PNG goes as a one-bit bitmap of what the preview shows, converted
    // once while the file stays the same.
    void otherPicturesGoAsTheirDisplayBitmap() {
        FakeTerminalLibrary library;
        const std::atomic<bool> stop = false;
        const QString png = image(QStringLiteral("band.png"));
        QString converted;
        {
            SendablePictures pictures;
            for (int run = 0; run < 2; ++run)
                ImageUpdateWorker(library, 9, rows({{"band.png", "0", "3"}}), program_, pictures,
                                  stop);
            const auto sent = library.pictures();
            QCOMPARE(sent.size(), std::size_t(8));
            converted = QFile::decodeName(sent[2].path);
            QCOMPARE(QFile::decodeName(sent[6].path), converted);
            QCOMPARE(pictures.converted(), 1);
            QVERIFY(converted.endsWith(QStringLiteral(".bmp")));

            QImage preview;
            QVERIFY(LoadDisplayImage(preview, png));
            QImage sentPicture;
            QVERIFY(LoadDisplayImage(sentPicture, converted));
            QCOMPARE(displayPixels(sentPicture), displayPixels(preview));
            const QByteArray bmp = readFile(converted);
            // A 14-byte file header, a 40-byte info header and a 2-colour palette of 8 bytes make
            // 62. Then 64 rows of 128 one-bit pixels take 16 bytes each, already a multiple of 4.
            QCOMPARE(bmp.size(), 62 + 16 * 64);
            // Offset 28 is the bit count field of the BMP info header.
            QCOMPARE(int(bmp[28]), 1); // bits per pixel

            // A changed file is converted again.
            QVERIFY(band(40).save(png));
            // Moving the modification time 5 s ahead makes it differ from the time seen at the
            // first conversion, even if the save lands within the same timestamp tick.
            QFile(png).setFileTime(QDateTime::currentDateTime().addSecs(5),
                                   QFileDevice::FileModificationTime);
            ImageUpdateWorker(library, 9, rows({{"band.png", "0", "3"}}), program_, pictures, stop);
            QCOMPARE(pictures.converted(), 2);
        }
        // Once pictures is destroyed, its converted bitmap file is gone.
        QVERIFY(!QFile::exists(converted));
        // band.png is restored for the tests after this one.
        QVERIFY(band(32).save(png));
    }

    // The identifier is a value of the request, whatever it is.
    void anyIdentifierWorks_data() {
        QTest::addColumn<int>("terminal");
        QTest::newRow("1") << 1;
        QTest::newRow("1023") << 1023;
        QTest::newRow("1024") << 1024;
        QTest::newRow("70000") << 70000;
        QTest::newRow("0") << 0;
        QTest::newRow("-5") << -5;
    }

    void anyIdentifierWorks() {
        QFETCH(int, terminal);
        FakeTerminalLibrary library;
        ImageUpdatePool pool(library, program_);
        pool.request(terminal, rows({{"a.bmp", "0", "3"}}));
        QVERIFY(pool.waitForIdle(std::chrono::seconds(10)));
        QCOMPARE(library.pictures().size(), std::size_t(4));
        for (const Picture &p : library.pictures())
            QCOMPARE(p.terminal, terminal);
    }

    // While terminal 7's update is held at its first call, two more requests
    // for it merge into one rerun from the newest list, and terminal 8 is
    // served meanwhile.
    void oneUpdatePerTerminalAtATime() {
        FakeTerminalLibrary library;
        QSemaphore held, release;
        std::atomic<bool> holdNext = true;
        library.onPicture = [&](const Picture &p) {
            // exchange(false) ensures only the first picture call for terminal 7 blocks.
            if (p.terminal == 7 && holdNext.exchange(false)) {
                held.release();
                release.acquire();
            }
        };
        ImageUpdatePool pool(library, program_);
        pool.request(7, rows({{"a.bmp", "0", "3"}}));
        // Terminal 7's worker is now blocked inside its first call.
        QVERIFY(held.tryAcquire(1, 10000));
        pool.request(7, rows({{"gone.bmp", "0", "3"}}));
        pool.request(7, rows({{"b.bmp", "0", "3"}, {"c.bmp", "1", "4"}}));
        pool.request(8, rows({{"c.bmp", "0", "3"}}));
        // Five calls, 7's held one and 8's four, show 8 is served while 7 is held.
        QVERIFY(waitFor([&] { return library.pictures().size() >= 1 + 4; }));
        release.release();
        QVERIFY(pool.waitForIdle(std::chrono::seconds(10)));

        std::vector<Picture> seven, eight;
        for (const Picture &p : library.pictures())
            (p.terminal == 7 ? seven : eight).push_back(p);
        QCOMPARE(described(seven, program_),
                 sequence({"images/a.bmp 128 64 1 0 3 1"}) +
                     sequence({"images/b.bmp 128 64 1 0 3 1", "images/c.bmp 128 64 2 1 4 1"}));
        QCOMPARE(described(eight, program_), sequence({"images/c.bmp 128 64 1 0 3 1"}));
    }

    // A request for each of 60 terminals at once: they wait for the two
    // threads of the pool and every terminal gets its whole list.
    void aStormQueuesOnTheBoundedPool() {
        FakeTerminalLibrary library;
        // Each call sleeps so the 60 requests overlap on the pool.
        library.onPicture = [](const Picture &) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        };
        ImageUpdatePool pool(library, program_, 2);
        for (int terminal = 1; terminal <= 60; ++terminal)
            pool.request(terminal, rows({{"a.bmp", "0", "3"}, {"b.bmp", "0", "3"}}));
        QVERIFY(pool.waitForIdle(std::chrono::seconds(30)));
        // Exactly two threads are ever started, and no more than two updates run at once.
        QCOMPARE(pool.threadsStarted(), 2);
        QVERIFY(pool.mostRunning() <= 2);
        std::map<int32_t, QStringList> byTerminal;
        for (const Picture &p : library.pictures())
            byTerminal[p.terminal] << described({p}, program_);
        QCOMPARE(byTerminal.size(), std::size_t(60));
        for (const auto &[terminal, sent] : byTerminal)
            QCOMPARE(sent,
                     sequence({"images/a.bmp 128 64 1 0 3 1", "images/b.bmp 128 64 2 0 3 1"}));
    }

    // stop() lets the running update end at its next call, waits for it, and
    // turns later requests away.
    void stopEndsWorkersBetweenCalls() {
        FakeTerminalLibrary library;
        // Declared before the callback so the callback can reach the pool, which is created
        // afterwards.
        std::unique_ptr<ImageUpdatePool> pool;
        QSemaphore held;
        library.onPicture = [&](const Picture &p) {
            // The slot-255 call is the second frame call. Each worker blocks there until stop()
            // has begun, so at that point terminals 7 and 8 have sent two calls each.
            if (p.slot == 255) {
                held.release();
                waitFor([&] { return pool->stopping(); });
            }
        };
        pool = std::make_unique<ImageUpdatePool>(library, program_);
        pool->request(7, rows({{"a.bmp", "0", "3"}}));
        pool->request(8, rows({{"a.bmp", "0", "3"}}));
        // Both workers are held, so four calls have been sent.
        QVERIFY(held.tryAcquire(2, 10000));
        pool->stop();
        // After stop() returns, neither worker sent anything more.
        QCOMPARE(library.pictures().size(), std::size_t(4));
        pool->request(9, rows({{"a.bmp", "0", "3"}}));
        // The request after stop() is turned away: the pool is idle at once, and 20 ms later still
        // no call was made.
        QVERIFY(pool->waitForIdle(std::chrono::milliseconds(0)));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCOMPARE(library.pictures().size(), std::size_t(4));
    }
};

QTEST_GUILESS_MAIN(TestTerminalSends)
#include "tst_terminalsends.moc"
