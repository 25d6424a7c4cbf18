// The main window's display texts, commands, instant image and picture lists
// with the in-process terminal library: what each button sends, the boxes it
// shows instead, and the picture-list workers started by the image list's
// Send and by reply 392, up to the window's close.

#include "FakeTerminalLibrary.h"
#include "ReceivedLog.h"
#include "RecordingMessages.h"
#include "TestFiles.h"
#include "admin/DisplayImage.h"
#include "admin/DisplayImageView.h"
#include "admin/ImageGrid.h"
#include "admin/ImageUpdatePool.h"
#include "admin/LocalTablesPages.h"
#include "admin/MessagesPage.h"
#include "app/TFPrincipal.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/ReceivedLogView.h"
#include "terminal/SelectedTerminal.h"
#include "terminal/StatusLamp.h"
#include "terminal/StatusLamps.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <thread>

using app::TFPrincipal;
using testing_support::FakeTerminalLibrary;
using testing_support::readFile;
using testing_support::RecordingMessages;
using testing_support::writeFile;
using Picture = FakeTerminalLibrary::Picture;

namespace {

// The received log's lines, one text line each.
QString logText(const app::TFPrincipal &w) {
    return testing_support::receivedLines(*w.MemoRecv->model()).join(u'\n');
}

// The box through the error report ends with its text.
const QString Box = QStringLiteral("%1: %2");

QImage band(int top) {
    QImage image;
    admin::ClearDisplayImage(image);
    for (int y = top; y < top + 8; ++y)
        for (int x = 0; x < admin::DisplayWidth; ++x)
            image.setPixel(x, y, 0);
    return image;
}

// The smallest rectangle holding every black pixel; null when none is.
QRect inkBox(const QImage &picture) {
    // displayPixels packs each 128-pixel row into 16 bytes, leftmost pixel in the top bit. For x =
    // 10 that is byte y*16 + 1, mask 0x80 >> 2 = 0x20. Uniting with a null rectangle yields the
    // other one, so the box starts from the first ink pixel.
    const std::vector<uint8_t> pixels = admin::displayPixels(picture);
    QRect box;
    for (int y = 0; y < admin::DisplayHeight; ++y)
        for (int x = 0; x < admin::DisplayWidth; ++x)
            if (pixels[std::size_t(y * 16 + x / 8)] & (0x80 >> (x % 8)))
                box |= QRect(x, y, 1, 1);
    return box;
}

QStringList callsNamed(const FakeTerminalLibrary &library, const QString &name) {
    // Keeps the recorded calls that begin with the name, e.g. "bSendDisplayMsg(11,4,1)".
    return library.calls().filter(QRegularExpression(QLatin1Char('^') + name));
}

// Polls every millisecond, up to about 10 s, and returns the final check, so false means the wait
// timed out. It does not use the event loop, so it can run inside the fake library's callback on a
// worker thread.
template <typename F> bool waitFor(F ready) {
    for (int i = 0; i < 10000 && !ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
}

} // namespace

class TestMessagesTab : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString program_; // the system folder, which is also the program's
    // A fresh fake for each case, set in init(). The window gets this same object through
    // loadLibrary, so the test reads the calls the window made.
    std::shared_ptr<FakeTerminalLibrary> fake_;
    // The dialogs' answers and what they were opened on.
    QString pictureAnswer_;
    // Each dialog hook records the folder or name it was opened on and returns the stored answer.
    // An empty string or no font acts as a cancel.
    QStringList pictureFolders_;
    std::optional<QFont> fontAnswer_;
    QString bitmapAnswer_;
    QStringList bitmapNames_;

    // Dialogs are replaced by hooks, so each click gets the answer the case stored beforehand.
    app::TFPrincipalOptions options() {
        app::TFPrincipalOptions o;
        o.executablePath = program_ + QStringLiteral("/servidor-varev");
        o.markerPath = dir_.filePath(QStringLiteral("marker.ini"));
        o.developerFolder = dir_.filePath(QStringLiteral("dev/"));
        o.loadLibrary = [this] {
            return fake_;
        };
        o.trayAvailable = [] {
            return true;
        };
        o.firstPriceLoad = [](pricedata::PriceService &) {
        };
        o.criaAtalho = [](const QString &, const QString &, int, const QString &) {
            return QString();
        };
        o.choosePicture = [this](const QString &folder, const QString &) {
            pictureFolders_ << folder;
            return pictureAnswer_;
        };
        o.chooseFont = [this](const QFont &) {
            return fontAnswer_;
        };
        o.chooseBitmapFile = [this](const QString &name) {
            bitmapNames_ << name;
            return bitmapAnswer_;
        };
        return o;
    }

    QString file(const QString &name) const { return program_ + u'/' + name; }

    // Terminals in the connected-terminal table as the last monitor tick saw
    // it; the terminal in slot s is 11 + s.
    void connectTerminals(TFPrincipal &w, const QList<int> &slots) {
        // The terminal in slot s is 11 + s. NumSockConec is set to the number of slots, and one
        // monitor tick reads the table. Clearing the calls afterwards leaves only those of the
        // action under test.
        for (const int slot : slots)
            fake_->connect(slot, 11 + slot, 0x0A000001);
        fake_->table.NumSockConec = int(slots.size());
        w.core().monitor()->Timer1Timer();
        fake_->clearCalls();
    }

    static void setList(TFPrincipal &w, const QList<QStringList> &rows) {
        // Row 0 of the grid is not filled here, so list entries start at row 1. Each given row
        // must hold at least three cells.
        w.GridImages->setRowCount(1 + int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                w.GridImages->setCellText(r + 1, c, rows[r][c]);
    }

    // Each picture call becomes "terminal path slot loop pause flag" with the program folder
    // removed, e.g. "7 images/a.bmp 1 0 3 1".
    QStringList picturesSent() const {
        QStringList lines;
        for (const Picture &p : fake_->pictures())
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(p.terminal)
                         .arg(QFile::decodeName(p.path).remove(program_ + u'/'))
                         .arg(p.slot)
                         .arg(p.loop)
                         .arg(p.pause)
                         .arg(p.flag);
        return lines;
    }

    // Each list send is expected to be framed by upd.bmp: slot 0 with pause 254 and flag 1, then
    // slot 255 with flag 0 before the rows, and slot 0 again with pause 0 and flag 1 after them.
    static QStringList sequence(int terminal, const QStringList &rows) {
        const QString t = QString::number(terminal);
        return QStringList{t + QStringLiteral(" upd.bmp 0 0 254 1"),
                           t + QStringLiteral(" upd.bmp 255 0 0 0")} +
               rows + QStringList{t + QStringLiteral(" upd.bmp 0 0 0 1")};
    }

private Q_SLOTS:
    // upd.bmp and a, b and c carry bands at rows 0, 8, 16 and 24, so every picture sent can be
    // told apart by its pixels.
    void initTestCase() {
        program_ = dir_.filePath(QStringLiteral("sistema"));
        writeFile(file(QStringLiteral("GerenciadorMORV.exe")), {});
        writeFile(file(QStringLiteral("Conexao.ini")),
                  "[Outros]\r\nTipoCon=1\r\n[Params]\r\nServer=127.0.0.1\r\n");
        QDir().mkpath(file(QStringLiteral("images")));
        admin::saveDisplayImage(band(0), file(QStringLiteral("upd.bmp")));
        admin::saveDisplayImage(band(8), file(QStringLiteral("images/a.bmp")));
        admin::saveDisplayImage(band(16), file(QStringLiteral("images/b.bmp")));
        admin::saveDisplayImage(band(24), file(QStringLiteral("images/c.bmp")));
    }

    // Resets the fake and every dialog answer. It removes temp.bmp and tc501.ini so checks on
    // their existence and content see only what the current case wrote.
    void init() {
        fake_ = std::make_shared<FakeTerminalLibrary>();
        pictureAnswer_.clear();
        pictureFolders_.clear();
        fontAnswer_.reset();
        bitmapAnswer_.clear();
        bitmapNames_.clear();
        QFile::remove(file(QStringLiteral("temp.bmp")));
        QFile::remove(file(QStringLiteral("tc501.ini")));
    }

    // No terminal needs to be chosen; each connected one gets the text once,
    // in slot order. A time that cannot be sent is refused.
    void instantText_data() {
        // Slots 0, 5 and 9 map to terminals 11, 16 and 20. 70000 exceeds 65535; kept in 16 bits it
        // would wrap to 70000 − 65536 = 4464.
        QTest::addColumn<QList<int>>("slots");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("box");
        QTest::newRow("slots 0, 5 and 9")
            << QList<int>{0, 5, 9} << "4"
            << QStringList{"bSendDisplayMsg(11,4,1)", "bSendDisplayMsg(16,4,1)",
                           "bSendDisplayMsg(20,4,1)"}
            << "";
        QTest::newRow("no terminal connected") << QList<int>{} << "4" << QStringList{} << "";
        QTest::newRow("70000 is refused, not wrapped to 4464")
            << QList<int>{0} << "70000" << QStringList{}
            << "Time Exib: 70000 is out of range; give a whole number from 0 to 65535.";
        QTest::newRow("not an integer") << QList<int>{0} << "4,5" << QStringList{}
                                        << "Time Exib: '4,5' is not a valid integer value.";
    }

    void instantText() {
        QFETCH(QList<int>, slots);
        QFETCH(QString, time);
        QFETCH(QStringList, calls);
        QFETCH(QString, box);
        RecordingMessages messages;
        TFPrincipal w(options());
        connectTerminals(w, slots);
        // SelectedTerminal is global and outlives each window, so every case sets it explicitly.
        terminal::SelectedTerminal = terminal::NoTerminal;
        w.Messages->EdtLine1->setText(QStringLiteral("Café"));
        w.Messages->EdtTimeEx->setText(time);
        w.Messages->BtnMsgSend->click();
        QCOMPARE(callsNamed(*fake_, QStringLiteral("bSendDisplayMsg")), calls);
        for (const auto &sent : fake_->sent())
            QCOMPARE(sent.text1, QByteArray("Caf\xE9"));
        // The box begins with the window title, so only its ending is compared.
        QCOMPARE(messages.shown.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QVERIFY2(messages.shown.first().endsWith(box), qPrintable(messages.shown.first()));
    }

    // Replies 372, 374, 378 and 370 are 0x174, 0x176, 0x17A and 0x172, the "Response:" lines the
    // live simulator test looks for.
    void commands_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("lamp");
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Allways Live") << "BtnAllwaysLive"
                                      << "bSendAllwaysLive" << 1 << 372 << "Allways Live";
        QTest::newRow("Check Live") << "BtnCheckLive"
                                    << "bSendCheckLive" << 2 << 374 << "Check Live";
        QTest::newRow("Restart Soft") << "BtnRestartSoft"
                                      << "bSendRestartSoft" << 3 << 378 << "Restart Soft";
        QTest::newRow("Update Soft") << "BtnUpdSoft"
                                     << "bUpdateSoftware" << 4 << 370 << "Update Soft";
    }

    // Without a chosen terminal only the box; with one, the lamp turns
    // yellow, the command goes, and the terminal's reply turns it green.
    void commands() {
        QFETCH(QString, button);
        QFETCH(QString, call);
        QFETCH(int, lamp);
        QFETCH(int, reply);
        QFETCH(QString, caption);
        RecordingMessages messages;
        TFPrincipal w(options());
        auto *b = w.findChild<QPushButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);

        terminal::SelectedTerminal = terminal::NoTerminal;
        fake_->clearCalls();
        b->click();
        QCOMPARE(messages.shown,
                 QStringList{Box.arg(w.windowTitle(), QStringLiteral("Choose a Terminal."))});
        QCOMPARE(callsNamed(*fake_, call), QStringList{});
        // With nothing sent the lamp stays green.
        QCOMPARE(w.core().lamps().color(lamp), terminal::LampColor::Green);

        terminal::SelectedTerminal = 7;
        b->click();
        QCOMPARE(callsNamed(*fake_, call), QStringList{call + QStringLiteral("(7)")});
        QCOMPARE(w.core().lamps().color(lamp), terminal::LampColor::Yellow);
        // Shapes is indexed from 0 and lamps from 1; each command's lamp sits in the "Commands"
        // widget.
        QCOMPARE(w.Shapes[std::size_t(lamp - 1)]->parentWidget()->objectName(),
                 QStringLiteral("Commands"));
        // The reply arrives as if from terminal 7 and is handled asynchronously, hence QTRY.
        fake_->queueReply(7, reply);
        QTRY_COMPARE(w.core().lamps().color(lamp), terminal::LampColor::Green);
        // The reply is logged in four upper-case hex digits: 372 becomes "174", then "0174".
        QVERIFY(logText(w).contains(QStringLiteral("Response: ") +
                                    QString::number(reply, 16).toUpper().rightJustified(4, u'0')));
        QCOMPARE(messages.shown.size(), 1);
    }

    // ">" centres each line's text on its half of the picture and draws over
    // what is there; the font dialog's choice draws the next text.
    void drawingText() {
        RecordingMessages messages;
        TFPrincipal w(options());
        admin::MessagesPage &m = *w.Messages;
        m.BtnIImgClear->click();
        m.EdtLine1->setText(QStringLiteral("HHHHHH"));
        m.BtnTr1->click();
        const QRect first = inkBox(w.IImg->picture());
        QVERIFY(!first.isNull());
        // One pixel of slack across and two down allow for rounding in glyph metrics.
        QVERIFY2(std::abs(first.center().x() - 64) <= 1, qPrintable(QString::number(first.x())));
        QVERIFY2(std::abs(first.center().y() - 16) <= 2, qPrintable(QString::number(first.y())));

        m.EdtLine2->setText(QStringLiteral("HH"));
        m.BtnTr2->click();
        const QRect both = inkBox(w.IImg->picture());
        QCOMPARE(both.top(), first.top());
        // Both lines use the same font, so the lower edge minus half the first text's height
        // approximates the second line's centre, which should be near 48.
        QVERIFY(std::abs((both.bottom() - first.height() / 2) - 48) <= 2);

        // Drawn over: the wider first text still shows past the narrow cell.
        m.EdtLine1->setText(QStringLiteral("I"));
        m.BtnTr1->click();
        const QImage over = w.IImg->picture();
        QCOMPARE(inkBox(over).left(), first.left());
        // Index 0 at the first text's left edge shows the earlier ink was not erased by the
        // narrower "I".
        QVERIFY(over.pixelIndex(first.left(), first.center().y()) == 0);

        // An empty line draws nothing visible.
        m.EdtLine1->clear();
        m.BtnTr1->click();
        QCOMPARE(admin::displayPixels(w.IImg->picture()), admin::displayPixels(over));

        // The font: cancelled keeps the 11-pixel font, chosen draws larger.
        QCOMPARE(m.font().pixelSize(), 11);
        m.BtnIImgFont->click();
        QCOMPARE(m.font().pixelSize(), 11);
        QFont large = m.font();
        large.setPixelSize(40);
        fontAnswer_ = large;
        m.BtnIImgFont->click();
        m.BtnIImgClear->click();
        QCOMPARE(inkBox(w.IImg->picture()), QRect());
        m.EdtLine1->setText(QStringLiteral("H"));
        m.BtnTr1->click();
        // At 40 pixels a single "H" stands at least twice as tall as the 11-pixel text.
        QVERIFY(inkBox(w.IImg->picture()).height() >= 2 * first.height());
        QCOMPARE(messages.shown, QStringList());
    }

    // Save writes a one-bit 128 x 64 bitmap, asks before replacing a file
    // and keeps the name for next time and for the settings file.
    void savingThePicture() {
        RecordingMessages messages;
        TFPrincipal w(options());
        w.IImg->setPicture(band(40));
        // Before any save, lastsave is temp.bmp in the program folder, with native separators.
        const QString first = w.lastsave;
        QCOMPARE(first, QDir::toNativeSeparators(file(QStringLiteral("temp.bmp"))));

        // The empty bitmap answer cancels; the dialog was offered the last name.
        w.Messages->BtnIImgSave->click(); // cancelled
        QCOMPARE(bitmapNames_, QStringList{first});
        QCOMPARE(w.lastsave, first);

        const QString saved = dir_.filePath(QStringLiteral("promo.bmp"));
        QFile::remove(saved);
        bitmapAnswer_ = saved;
        w.Messages->BtnIImgSave->click();
        const QByteArray bmp = readFile(saved);
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        // BMP info header: width at byte 18, height at byte 22, bits per pixel at byte 28, all
        // little-endian.
        QCOMPARE(qFromLittleEndian<qint32>(bmp.constData() + 18), 128);
        QCOMPARE(qFromLittleEndian<qint32>(bmp.constData() + 22), 64);
        QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), 1);
        QImage back;
        QVERIFY(admin::LoadDisplayImage(back, saved));
        QCOMPARE(admin::displayPixels(back), admin::displayPixels(band(40)));
        QCOMPARE(w.lastsave, saved);
        QCOMPARE(messages.shown, QStringList());

        w.IImg->setPicture(band(0));
        // With the file present, refusing keeps the band at 40, and accepting writes the band at
        // 0.
        for (const bool replace : {false, true}) {
            messages.confirmAnswers = {replace};
            w.Messages->BtnIImgSave->click();
            QVERIFY(admin::LoadDisplayImage(back, saved));
            QCOMPARE(admin::displayPixels(back), admin::displayPixels(band(replace ? 0 : 40)));
        }
        QCOMPARE(bitmapNames_.last(), saved);
        // Two confirmations, one per save onto an existing file.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown.first(),
                 QStringLiteral("ConfirmacaoSimples: The file %1 already exists.\r\n"
                                "Do you want to replace it?")
                     .arg(saved));

        w.FormClose();
        // On close the name is saved to tc501.ini in the local 8-bit encoding with a CRLF line
        // end.
        QVERIFY(readFile(file(QStringLiteral("tc501.ini")))
                    .contains("lastsave=" + QFile::encodeName(saved) + "\r\n"));
    }

    // A double click on the path box loads a picture file into the picture.
    void loadingAPicture() {
        RecordingMessages messages;
        TFPrincipal w(options());
        w.Messages->BtnIImgClear->click();
        QTest::mouseDClick(w.Messages->EdtIImg, Qt::LeftButton);
        // The first dialog opens on the program folder; cancelling leaves the path box empty.
        QCOMPARE(pictureFolders_, QStringList{program_});
        QCOMPARE(w.Messages->EdtIImg->text(), QString());

        pictureAnswer_ = file(QStringLiteral("images/b.bmp"));
        QTest::mouseDClick(w.Messages->EdtIImg, Qt::LeftButton);
        QCOMPARE(w.Messages->EdtIImg->text(), pictureAnswer_);
        QCOMPARE(admin::displayPixels(w.IImg->picture()), admin::displayPixels(band(16)));
        QTest::mouseDClick(w.Messages->EdtIImg, Qt::LeftButton);
        // After a choice, the next dialog opens on that file's folder.
        QCOMPARE(pictureFolders_.last(), file(QStringLiteral("images")));

        w.Messages->BtnIImgClear->click();
        QCOMPARE(inkBox(w.IImg->picture()), QRect());
        // Clearing keeps the 128×64 size.
        QCOMPARE(w.IImg->picture().size(), QSize(128, 64));
        QCOMPARE(messages.shown, QStringList());
    }

    // ">>" rewrites temp.bmp and sends it to the chosen terminal to show at
    // once for the display time.
    void sendingThePicture_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("box");
        // The time 9 becomes the pause field: slot 0, loop 0, pause 9, flag 1.
        QTest::newRow("sent") << 7 << "9" << QStringList{"7 temp.bmp 0 0 9 1"} << "";
        QTest::newRow("no terminal") << -1 << "9" << QStringList{} << "Choose a Terminal.";
        QTest::newRow("time out of range")
            << 7 << "70000" << QStringList{}
            << "Time Exib: 70000 is out of range; give a whole number from 0 to 65535.";
        QTest::newRow("time not an integer")
            << 7 << "" << QStringList{} << "Time Exib: '' is not a valid integer value.";
    }

    void sendingThePicture() {
        QFETCH(int, selected);
        QFETCH(QString, time);
        QFETCH(QStringList, sent);
        QFETCH(QString, box);
        RecordingMessages messages;
        TFPrincipal w(options());
        terminal::SelectedTerminal = selected;
        w.IImg->setPicture(band(48));
        w.Messages->EdtTimeEx->setText(time);
        w.Messages->BtnIImg->click();
        QCOMPARE(picturesSent(), sent);
        // The picture goes out as 128×64.
        for (const Picture &p : fake_->pictures()) {
            QCOMPARE(p.width, 128);
            QCOMPARE(p.height, 64);
        }
        QImage temp;
        // temp.bmp exists only when the picture was sent. init() removed it, so a refused send
        // must not have written it.
        QCOMPARE(admin::LoadDisplayImage(temp, file(QStringLiteral("temp.bmp"))), !sent.isEmpty());
        if (!sent.isEmpty())
            QCOMPARE(admin::displayPixels(temp), admin::displayPixels(band(48)));
        QCOMPARE(messages.shown.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QVERIFY2(messages.shown.first().endsWith(box), qPrintable(messages.shown.first()));
    }

    void clearingTheReceivedLog() {
        RecordingMessages messages;
        TFPrincipal w(options());
        // The window writes to the received log while it starts, so the log is non-empty before
        // the clear.
        QVERIFY(!logText(w).isEmpty());
        QCOMPARE(w.BtnClearMemo->text(), QStringLiteral("Clear"));
        w.BtnClearMemo->click();
        QCOMPARE(logText(w), QString());
        w.core().appendLog(QStringLiteral("#123"));
        QCOMPARE(logText(w), QStringLiteral("#123"));
    }

    // The image list's Send: a box without a chosen terminal or with values
    // that cannot be sent; otherwise the list goes to the terminal chosen at
    // the click, even when the choice changes while it goes.
    void imageListSend() {
        RecordingMessages messages;
        TFPrincipal w(options());
        setList(w, {{"a.bmp", "0", "3"}, {"gone.bmp", "1", "3"}, {"c.bmp", "2", "5"}});
        terminal::SelectedTerminal = terminal::NoTerminal;
        // The first box: no terminal is chosen.
        w.LocalTables->Button6->click();
        QCOMPARE(messages.shown,
                 QStringList{Box.arg(w.windowTitle(), QStringLiteral("Choose a Terminal."))});

        terminal::SelectedTerminal = 7;
        w.GridImages->setCellText(3, 2, QStringLiteral("70000"));
        w.LocalTables->Button6->click();
        QCOMPARE(messages.shown.size(), 2);
        // A refused value is reported with its row and column; nothing is sent for any row.
        QVERIFY2(messages.shown.last().endsWith(
                     QStringLiteral("Row 3, Pause: 70000 is out of range; give a whole number "
                                    "from 0 to 65535.")),
                 qPrintable(messages.shown.last()));
        // Waiting for the pool to go idle shows that no worker started and sent later.
        QVERIFY(w.core().imageUpdates()->waitForIdle(std::chrono::seconds(5)));
        QCOMPARE(fake_->pictures().size(), std::size_t(0));

        w.GridImages->setCellText(3, 2, QStringLiteral("5"));
        // The first picture call blocks inside the fake until released, so the selection can
        // change mid-send.
        QSemaphore held, release;
        std::atomic<bool> hold = true;
        fake_->onPicture = [&](const Picture &) {
            // exchange(false) lets only the first picture block; all later ones pass.
            if (hold.exchange(false)) {
                held.release();
                release.acquire();
            }
        };
        w.LocalTables->Button6->click();
        QVERIFY(held.tryAcquire(1, 10000));
        // Switching to 9 while the send is held must not redirect it.
        terminal::SelectedTerminal = 9;
        release.release();
        QVERIFY(w.core().imageUpdates()->waitForIdle(std::chrono::seconds(10)));
        // gone.bmp does not exist and is skipped, but slots follow row numbers, so c.bmp goes to
        // slot 3.
        QCOMPARE(picturesSent(), sequence(7, {"7 images/a.bmp 1 0 3 1", "7 images/c.bmp 3 2 5 1"}));
        QCOMPARE(messages.shown.size(), 2);
    }

    // Reply 392 starts the worker with the list as it was at that moment:
    // an edit of the grid while the list goes out changes nothing sent.
    void reply392SendsTheListOfItsMoment() {
        RecordingMessages messages;
        TFPrincipal w(options());
        setList(w, {{"a.bmp", "0", "3"}, {"b.bmp", "1", "4"}});
        QSemaphore held, release;
        std::atomic<bool> hold = true;
        fake_->onPicture = [&](const Picture &) {
            if (hold.exchange(false)) {
                held.release();
                release.acquire();
            }
        };
        // Reply 392 from terminal 5 starts a worker that blocks in its first picture call.
        fake_->queueReply(5, 392);
        // QTRY because the reply is handled through the event loop; one permit means the worker is
        // inside the call.
        QTRY_COMPARE(held.available(), 1);
        w.GridImages->setCellText(1, 0, QStringLiteral("c.bmp"));
        // Renaming row 1 and cutting the grid to one list row happen while the worker is held.
        w.GridImages->setRowCount(2);
        release.release();
        QVERIFY(w.core().imageUpdates()->waitForIdle(std::chrono::seconds(10)));
        QCOMPARE(picturesSent(), sequence(5, {"5 images/a.bmp 1 0 3 1", "5 images/b.bmp 2 1 4 1"}));
        QTRY_VERIFY(logText(w).contains(QStringLiteral("Response: 0188")));
        QCOMPARE(messages.shown, QStringList());
    }

    // Closing while workers send: they stop at their next call, the window
    // waits for them, and the library goes only after (clean under
    // AddressSanitizer: a call after it would touch freed memory).
    void closingWhileWorkersRun() {
        RecordingMessages messages;
        // Allocated on the heap so the window can be deleted only after the checks that follow
        // FormClose.
        auto *w = new TFPrincipal(options());
        FakeTerminalLibrary *library = fake_.get();
        fake_.reset(); // the window holds the only reference
        setList(*w, {{"a.bmp", "0", "3"}, {"b.bmp", "0", "3"}});
        QSemaphore held;
        std::atomic<int> inside = 0; // workers inside a library call
        library->onPicture = [&](const Picture &p) {
            // Slot 255 is the second picture of every sequence. Each worker blocks there until the
            // pool reports it is stopping.
            if (p.slot == 255) {
                ++inside;
                held.release();
                waitFor([&] { return w->core().imageUpdates()->stopping(); });
                --inside;
            }
        };
        // Twelve terminals ask at once. Only one worker per pool thread can be inside a call, so
        // the permits reach DefaultThreads.
        for (int terminal = 1; terminal <= 12; ++terminal)
            library->queueReply(terminal, 392);
        QTRY_COMPARE(held.available(), admin::ImageUpdatePool::DefaultThreads);
        w->FormClose();
        // FormClose returned only after every worker had left its library call.
        QCOMPARE(inside.load(), 0);
        const std::size_t sent = library->pictures().size();
        // Each held worker had sent slot 0 and slot 255, two pictures, and nothing after; the
        // requests still queued sent none.
        QCOMPARE(sent, std::size_t(2 * admin::ImageUpdatePool::DefaultThreads));
        // Twenty milliseconds later the count is unchanged, so no picture is sent after the close.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCOMPARE(library->pictures().size(), sent);
        delete w;
    }
};

// A full application object, because the window and its widgets need one.
QTEST_MAIN(TestMessagesTab)
#include "tst_messagestab.moc"
