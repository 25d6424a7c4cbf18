// The main window with the real terminal library and simulated terminals,
// installed in a program folder named "Preços": the commands' lamps follow
// the terminals' replies, and terminals that ask for their pictures (reply
// 392) store every picture of the list in its slot.

#include "ReceivedLog.h"
#include "RecordingMessages.h"
#include "TestFiles.h"
#include "TestNetwork.h"
#include "admin/DisplayImage.h"
#include "admin/MessagesPage.h"
#include "app/TFPrincipal.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/ReceivedLogView.h"
#include "terminal/SelectedTerminal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testing_support::binPath;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The received log's lines, one text line each.
QString logText(const app::TFPrincipal &w) {
    return testing_support::receivedLines(*w.MemoRecv->model()).join(u'\n');
}

// A blank display picture with rows top to top+7 set to index 0 across the whole width. Each top
// value therefore gives a distinct set of pixels.
QImage band(int top) {
    QImage image;
    admin::ClearDisplayImage(image);
    for (int y = top; y < top + 8; ++y)
        for (int x = 0; x < admin::DisplayWidth; ++x)
            image.setPixel(x, y, 0);
    return image;
}

// An empty vector when the file does not load, so comparing a missing or unreadable file with a
// real picture fails the comparison.
std::vector<uint8_t> pixelsOf(const QString &path) {
    QImage picture;
    return admin::LoadDisplayImage(picture, path) ? admin::displayPixels(picture)
                                                  : std::vector<uint8_t>{};
}

} // namespace

class TestMessagesLive : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // A folder name with a non-ASCII letter, to exercise path handling from the window to the
    // simulator.
    QString program_;
    QString pictures_; // where the simulated terminals store what they get
    testing_support::RecordingMessages messages_;
    std::unique_ptr<app::TFPrincipal> window_;

    // The simulator from the build's bin folder, always told the pictures folder. A simulator that
    // fails to start aborts the whole run, since no later check could mean anything.
    std::unique_ptr<QProcess> startSim(const QStringList &arguments) {
        auto sim = std::make_unique<QProcess>();
        sim->setProgram(binPath(QStringLiteral("terminal-sim")));
        sim->setArguments(arguments + QStringList{QStringLiteral("--pictures"), pictures_});
        sim->start();
        if (!sim->waitForStarted())
            qFatal("terminal-sim did not start: %s", qPrintable(sim->errorString()));
        return sim;
    }

    QString file(const QString &name) const { return program_ + u'/' + name; }

private Q_SLOTS:
    // QProcess children inherit the environment by default, so setting the port before the library
    // loads lets the library and every simulator use the same free port.
    void initTestCase() {
        qputenv("TERMLIB_PORT", QByteArray::number(testing_support::freePort()));
        program_ = dir_.filePath(QStringLiteral("Preços"));
        pictures_ = dir_.filePath(QStringLiteral("terminais"));
        writeFile(file(QStringLiteral("GerenciadorMORV.exe")), {});
        // Connection settings with CRLF line ends, pointing the server at the loopback address.
        writeFile(file(QStringLiteral("Conexao.ini")),
                  "[Outros]\r\nTipoCon=1\r\n[Params]\r\nServer=127.0.0.1\r\n");
        // upd.bmp is the picture each terminal receives last, in slot 0.
        writeFile(file(QStringLiteral("upd.bmp")), readFile(binPath(QStringLiteral("upd.bmp"))));
        QDir().mkpath(file(QStringLiteral("images")));
        // Bands at rows 8, 24 and 40 make the pictures in slots 1, 3 and 4 distinguishable.
        // Non-ASCII names and a PNG check decoding of the list's encoding and format conversion.
        admin::saveDisplayImage(band(8), file(QStringLiteral("images/promoção.bmp")));
        QVERIFY(band(24).save(file(QStringLiteral("images/café.png"))));
        admin::saveDisplayImage(band(40), file(QStringLiteral("images/c.bmp")));
        // The list as saved: windows-1252, the second picture missing.
        writeFile(
            file(QStringLiteral("images.txt")),
            "promo\xE7\xE3o.bmp|0|3|\r\nfalta.bmp|0|3|\r\ncaf\xE9.png|1|4|\r\nc.bmp|2|5|\r\n");

        // The executable path places the program in the "Preços" folder, so the files written
        // above are found relative to it. Hooks that would show a tray icon, load prices or return
        // criaAtalho's result are replaced with fixed answers.
        app::TFPrincipalOptions o;
        o.executablePath = file(QStringLiteral("servidor-varev"));
        o.markerPath = dir_.filePath(QStringLiteral("marker.ini"));
        o.developerFolder = dir_.filePath(QStringLiteral("dev/"));
        o.loadLibrary = [] {
            return std::make_shared<terminal::DynamicTerminalLibrary>(
                binPath(terminal::DynamicTerminalLibrary::defaultFileName()));
        };
        o.trayAvailable = [] {
            return true;
        };
        o.firstPriceLoad = [](pricedata::PriceService &) {
        };
        o.criaAtalho = [](const QString &, const QString &, int, const QString &) {
            return QString();
        };
        window_ = std::make_unique<app::TFPrincipal>(o);
        // The window must have started its server, or no simulator can connect.
        QVERIFY(window_->core().serverStarted());
    }

    void cleanupTestCase() {
        // FormClose runs the window's close steps before it is destroyed.
        if (window_)
            window_->FormClose();
        window_.reset();
    }

    void commandsTurnTheirLampsGreenOnTheReplies() {
        auto sim = startSim({QStringLiteral("load"), QStringLiteral("--rate"), QStringLiteral("0"),
                             QStringLiteral("--duration"), QStringLiteral("60")});
        app::TFPrincipal &w = *window_;
        // The comma expression runs the monitor tick on every poll instead of waiting for its
        // timer. The poll ends once a terminal is selected, within 20 s.
        QTRY_VERIFY_WITH_TIMEOUT((w.core().monitor()->Timer1Timer(), terminal::SelectedTerminal > 0),
                                 20000);
        // Lamps 1 to 4 in this order; each reply is the command's reply number in four hex digits,
        // e.g. 372 as "0174".
        const std::pair<const char *, const char *> commands[] = {
            {"BtnAllwaysLive", "Response: 0174"},
            {"BtnCheckLive", "Response: 0176"},
            {"BtnRestartSoft", "Response: 017A"},
            {"BtnUpdSoft", "Response: 0172"}};
        int lamp = 1;
        for (const auto &[button, line] : commands) {
            w.findChild<QPushButton *>(QLatin1String(button))->click();
            // The lamp is yellow right after the click, before any reply has arrived.
            QCOMPARE(w.core().lamps().color(lamp), terminal::LampColor::Yellow);
            QTRY_COMPARE_WITH_TIMEOUT(w.core().lamps().color(lamp), terminal::LampColor::Green, 5000);
            QVERIFY(logText(w).contains(QLatin1String(line)));
            ++lamp;
        }
        // Waiting after kill ensures the simulator is gone before the next case starts its own.
        sim->kill();
        sim->waitForFinished();
        QCOMPARE(messages_.shown, QStringList());
    }

    // Two terminals ask at once; each stores rows 1, 3 and 4 in their slots
    // (row 2 is missing), the PNG as the preview shows it, and upd.bmp last
    // in slot 0: 6 pictures each, 5 of them with pixels.
    void picturesFromAProgramFolderNamedPrecos() {
        auto sim = startSim({QStringLiteral("load"), QStringLiteral("--terminals"),
                             QStringLiteral("2"), QStringLiteral("--rate"), QStringLiteral("0"),
                             QStringLiteral("--ask-pictures"), QStringLiteral("100"),
                             QStringLiteral("--expect-pictures"), QStringLiteral("6"),
                             QStringLiteral("--duration"), QStringLiteral("60")});
        // With --expect-pictures the simulator exits on its own; 60 s bounds the wait.
        QTRY_COMPARE_WITH_TIMEOUT(sim->state(), QProcess::NotRunning, 60000);
        const QString report = QString::fromUtf8(sim->readAllStandardOutput());
        // Twelve received is 2 terminals times 6 pictures; ten stored is 2 times 5, the missing
        // row adding nothing.
        QVERIFY2(
            report.contains(QStringLiteral("pictures asked 2 holding 2 received 12 stored 10")),
            qPrintable(report));

        const QDir stored(pictures_);
        for (const int t : {1, 2}) {
            // Slot files are named by terminal and three-digit slot, e.g. t1-slot003.bmp for
            // terminal 1, slot 3.
            const auto slot = [&](int n) {
                return stored.filePath(
                    QStringLiteral("t%1-slot%2.bmp").arg(t).arg(n, 3, 10, QLatin1Char('0')));
            };
            QCOMPARE(pixelsOf(slot(1)), admin::displayPixels(band(8)));
            QVERIFY(!QFile::exists(slot(2)));
            // The PNG is compared with itself as LoadDisplayImage converts it, the same conversion
            // the preview uses.
            QCOMPARE(pixelsOf(slot(3)), pixelsOf(file(QStringLiteral("images/café.png"))));
            QCOMPARE(pixelsOf(slot(4)), admin::displayPixels(band(40)));
            QCOMPARE(pixelsOf(slot(0)), pixelsOf(file(QStringLiteral("upd.bmp"))));
        }
        // 392 is 0x188, logged as "Response: 0188".
        QVERIFY(logText(*window_).contains(QStringLiteral("Response: 0188")));
        QCOMPARE(messages_.shown, QStringList());
    }
};

// A full application object, because the window and its widgets need one.
QTEST_MAIN(TestMessagesLive)
#include "tst_messageslive.moc"
