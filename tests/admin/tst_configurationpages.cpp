// The configuration exchange's groups against the in-process terminal
// library: what each of the nine buttons calls and in which order it turns
// its lamp, the boxes' limits, the received records, and the bytes sent.

#include "FakeTerminalLibrary.h"
#include "RecordingMessages.h"
#include "admin/ConfigRecords.h"
#include "admin/ConfigurationPages.h"
#include "admin/ConsoleLanguage.h"
#include "admin/LanguageTexts.h"
#include "admin/RadioGroup.h"
#include "admin/TypingLimit.h"
#include "terminal/ConsoleLamps.h"
#include "terminal/SelectedTerminal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <memory>

using admin::ConfigurationPages;
using admin::RadioGroup;
using terminal::LampColor;
using testing_support::FakeTerminalLibrary;
using testing_support::RecordingMessages;

namespace {

// Drives ConfigurationPages, built inside a parent window, through the Console fixture together
// with the in-process terminal library and a recorder of message boxes. Each test builds a fresh
// Console, sets the selected terminal, then clicks buttons or feeds records to the received slots.
// It checks three outcomes: the boxes RecordingMessages saw, the calls FakeTerminalLibrary logged,
// and the lamp colors. The tests cover designed captions and limits, lamp placement, refusal when
// no terminal is chosen or a number does not fit its byte, and the order of lamp changes against
// library calls. Others send received records back byte for byte, fill groups from any terminal,
// ask before sending Ethernet values read elsewhere, and apply the language files.
template <class Record> Record recordOf(const QByteArray &bytes) {
    Record record;
    std::memcpy(&record, bytes.constData(), sizeof record);
    return record;
}

// The three tab pages with their lamps and the groups built into them.
struct Console {
    // Parent of the three pages and of ConfigurationPages, so window.findChild and applyLanguage
    // reach every control from here.
    QWidget window;
    QWidget *configuration = new QWidget(&window);
    QWidget *wifi = new QWidget(&window);
    QWidget *messages = new QWidget(&window);
    // The lamp states read by lampColors and watched through colorChanged in lampsAndCallsInOrder.
    terminal::StatusLamps lamps;
    // Logs every call and sent record. The Setup's library callback returns its address on each
    // use.
    FakeTerminalLibrary library;
    admin::TStLang stlang;
    // Terminal 5 is selected by default. Tests set NoTerminal or 0 to change the path a click
    // takes.
    int32_t selected = 5;
    std::unique_ptr<ConfigurationPages> pages;

    Console() {
        stlang.chooseterminal = QStringLiteral("Escolha um terminal.");
        const auto shapes = terminal::createStatusLamps({configuration, wifi, messages}, lamps);
        // Under the window, as the console's are, so that the language reaches it.
        pages = std::make_unique<ConfigurationPages>(
            ConfigurationPages::Setup{
                .configurationPage = configuration,
                .wifiPage = wifi,
                .messagesPage = messages,
                .shapes = shapes,
                .lamps = &lamps,
                .stlang = &stlang,
                .library = [this] { return &library; },
                .terminalName = [](int32_t t) { return QStringLiteral("10.0.0.%1:%1").arg(t); },
                .selectedTerminal = &selected},
            &window);
        // A valid display time, so an Ethernet send passes the byte check unless a test changes
        // this text.
        pages->Edit21->setText(QStringLiteral("4"));
    }

    template <class T = QWidget> T *control(const QString &name) {
        return window.findChild<T *>(name);
    }

    // Lists shapes 1 to Count in order and names any color other than green as yellow. A
    // comparison with allGreen therefore fails if any lamp has turned.
    QStringList lampColors() const {
        QStringList colors;
        for (int shape = 1; shape <= terminal::StatusLamps::Count; ++shape)
            colors << (lamps.color(shape) == LampColor::Green ? QStringLiteral("green")
                                                              : QStringLiteral("yellow"));
        return colors;
    }
};

const QStringList allGreen(terminal::StatusLamps::Count, QStringLiteral("green"));

// The expected text of an information box: the application name, a colon and a space, then the
// message. Confirmations carry their own title instead, as the confirmation rows show.
QString boxOf(const QString &text) {
    return QCoreApplication::applicationName() + QStringLiteral(": ") + text;
}

} // namespace

class TestConfigurationPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names a line edit, the caption of the label whose buddy it is, and the typing limit
    // admin::TypingLimit reports for it.
    void boxesStartAsDesigned_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption"); // of its label, as designed
        QTest::addColumn<int>("maximum");     // typing limit; 0: none
        QTest::newRow("Edit16") << "Edit16"
                                << "Server" << 15;
        QTest::newRow("Edit17") << "Edit17"
                                << "Client IP" << 15;
        QTest::newRow("Edit18") << "Edit18"
                                << "NetMask" << 15;
        QTest::newRow("Edit19") << "Edit19"
                                << "Text 1" << 20;
        QTest::newRow("Edit20") << "Edit20"
                                << "Text 2" << 20;
        QTest::newRow("Edit22") << "Edit22"
                                << "Text 3" << 20;
        QTest::newRow("Edit23") << "Edit23"
                                << "Text 4" << 20;
        QTest::newRow("Edit21") << "Edit21"
                                << "Time Exib" << 2;
        QTest::newRow("Edit10") << "Edit10"
                                << "GateWay" << 15;
        QTest::newRow("Edit11") << "Edit11"
                                << "NameServer" << 15;
        QTest::newRow("Edit12") << "Edit12"
                                << "TCName" << 20;
        QTest::newRow("Edit13") << "Edit13"
                                << "Upd. Server" << 100;
        QTest::newRow("Edit14") << "Edit14"
                                << "Upd. User" << 20;
        QTest::newRow("Edit15") << "Edit15"
                                << "Upd. Pass" << 20;
        QTest::newRow("EDssid") << "EDssid"
                                << "SSID" << 22;
        QTest::newRow("EDwepkey") << "EDwepkey"
                                  << "WEP" << 22;
        // The MAC and interface boxes only show received values: their limit is 0 and, as the test
        // checks, they are read-only.
        QTest::newRow("EDmacaddr") << "EDmacaddr"
                                   << "MacAddr" << 0;
        QTest::newRow("EDiface") << "EDiface"
                                 << "Interface" << 0;
    }

    void boxesStartAsDesigned() {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(int, maximum);
        Console c;
        auto *edit = c.control<QLineEdit>(box);
        QVERIFY(edit);
        QCOMPARE(admin::TypingLimit::of(edit), maximum);
        QCOMPARE(edit->isReadOnly(), maximum == 0);
        // Every box starts empty except Edit21, which Console filled with 4.
        QCOMPARE(edit->text(), box == QLatin1String("Edit21") ? QStringLiteral("4") : QString());
        bool labelled = false;
        for (const QLabel *label : c.window.findChildren<QLabel *>())
            labelled = labelled || (label->text() == caption && label->buddy() == edit);
        QVERIFY2(labelled, qPrintable(caption));
    }

    // Checks the controls that are not line edits: both checkboxes unticked, the channel box
    // editable with items 1 to 11 and showing 1, the radio groups' titles and items, and the
    // button captions.
    void otherControlsStartAsDesigned() {
        Console c;
        ConfigurationPages &p = *c.pages;
        QCOMPARE(p.CBdynamicip->text(), QStringLiteral("Dynamic IP"));
        QCOMPARE(p.CBfindserver->text(), QStringLiteral("Auto Server"));
        QVERIFY(!p.CBdynamicip->isChecked());
        QVERIFY(!p.CBfindserver->isChecked());
        QVERIFY(p.CBchannel->isEditable());
        QCOMPARE(p.CBchannel->currentText(), QStringLiteral("1"));
        QStringList channels;
        for (int i = 0; i < p.CBchannel->count(); ++i)
            channels << p.CBchannel->itemText(i);
        QCOMPARE(channels, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));

        const QList<QPair<RadioGroup *, QStringList>> groups{
            {p.GrpEnbWiFi, {"Habilitar WiFi", "Desabilitado", "Habilitado"}},
            {p.GrpModeWiFi, {"Modo", "Infraestrutura", "Ad-Hoc"}},
            {p.GrpWEPWiFi, {"Utilizar WEP", "NAO", "SIM"}},
            {p.GrpIFace, {"Interface", "Cabo", "Sem Fio", "Atual"}}};
        for (const auto &[group, texts] : groups) {
            QStringList shown{group->title()};
            for (int i = 0; i < group->itemCount(); ++i)
                shown << group->itemText(i);
            QCOMPARE(shown, texts);
            // Only the interface group starts with an item chosen, item 2, Atual. The others have
            // none, reported as -1.
            QCOMPARE(group->itemIndex(), group == p.GrpIFace ? 2 : -1);
        }
        for (QPushButton *b :
             {p.BtnGetCfg, p.BtnGetUpdConfig, p.BtnGetParam, p.BtnGetWlanConfig, p.BtnGetMAC})
            QCOMPARE(b->text(), QStringLiteral("Receive"));
        for (QPushButton *b :
             {p.BtnSendCfg, p.BtnSendUpdConfig, p.BtnSendParam, p.BtnSendWlanConfig})
            QCOMPARE(b->text(), QStringLiteral("Send"));
        QCOMPARE(c.lampColors(), allGreen);
    }

    // Each lamp sits just right of its button, on the button's line.
    void lampsSitBesideTheirButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("shape");
        // BtnSendCfg has no row, because the Ethernet send turns no lamp, as lampsAndCallsInOrder
        // confirms.
        QTest::newRow("Ethernet, Receive") << "BtnGetCfg" << 7;
        QTest::newRow("Configuration, Receive") << "BtnGetUpdConfig" << 5;
        QTest::newRow("Configuration, Send") << "BtnSendUpdConfig" << 6;
        QTest::newRow("Extras, Receive") << "BtnGetParam" << 8;
        QTest::newRow("Extras, Send") << "BtnSendParam" << 9;
        QTest::newRow("WiFi, Receive") << "BtnGetWlanConfig" << 10;
        QTest::newRow("WiFi, Send") << "BtnSendWlanConfig" << 11;
        QTest::newRow("MAC Address, Receive") << "BtnGetMAC" << 12;
    }

    void lampsSitBesideTheirButtons() {
        QFETCH(QString, button);
        QFETCH(int, shape);
        Console c;
        // Shows the window at a fixed size so that the layouts produce real geometry before any
        // position is measured.
        c.window.resize(900, 700);
        for (QWidget *page : {c.configuration, c.wifi, c.messages})
            page->resize(450, 460);
        c.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.window));
        auto *b = c.control<QPushButton>(button);
        auto *lamp = c.control(QStringLiteral("Shape%1").arg(shape));
        QCOMPARE(lamp->parentWidget(), b->parentWidget());
        QVERIFY(lamp->isVisible());
        const QRect bg = b->geometry();
        const QRect lg = lamp->geometry();
        // The lamp must start at or after the button's right edge and at most 12 pixels past it,
        // and its centre must be within 2 pixels of the button's centre.
        QVERIFY2(lg.left() >= bg.right() && lg.left() - bg.right() <= 12,
                 qPrintable(QStringLiteral("button %1,%2 %3x%4 lamp %5,%6")
                                .arg(bg.x())
                                .arg(bg.y())
                                .arg(bg.width())
                                .arg(bg.height())
                                .arg(lg.x())
                                .arg(lg.y())));
        QVERIFY(qAbs(lg.center().y() - bg.center().y()) <= 2);
    }

    void withoutATerminalOnlyTheBoxShows_data() {
        QTest::addColumn<QString>("button");
        for (const char *b :
             {"BtnGetCfg", "BtnSendCfg", "BtnGetUpdConfig", "BtnSendUpdConfig", "BtnGetParam",
              "BtnSendParam", "BtnGetWlanConfig", "BtnSendWlanConfig", "BtnGetMAC"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }

    void withoutATerminalOnlyTheBoxShows() {
        QFETCH(QString, button);
        RecordingMessages messages;
        Console c;
        // With no terminal chosen, each of the nine buttons may only show the choose-a-terminal
        // box. It must call nothing and leave every lamp green.
        c.selected = terminal::NoTerminal;
        c.pages->Edit21->setText(QStringLiteral("abc")); // not even read
        c.control<QPushButton>(button)->click();
        QCOMPARE(messages.shown, QStringList{boxOf(QStringLiteral("Escolha um terminal."))});
        QCOMPARE(c.library.calls(), QStringList());
        QCOMPARE(c.lampColors(), allGreen);
    }

    // Each row clicks one button and lists the lamp changes and library calls in order. The
    // interface item picks a GrpIFace item before a MAC request.
    void lampsAndCallsInOrder_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("interfaceItem"); // GrpIFace's item; -1 as at start
        QTest::addColumn<QStringList>("trace");
        QTest::newRow("Ethernet, Receive")
            << "BtnGetCfg" << -1 << QStringList{"Shape7 yellow", "bPedeConfig(0)"};
        QTest::newRow("Ethernet, Send") << "BtnSendCfg" << -1 << QStringList{"bMandaConfig(0)"};
        QTest::newRow("Configuration, Receive")
            << "BtnGetUpdConfig" << -1 << QStringList{"Shape5 yellow", "bPedeUpdConfig(0)"};
        QTest::newRow("Configuration, Send: yellow before")
            << "BtnSendUpdConfig" << -1 << QStringList{"Shape6 yellow", "bMandaUpdConfig(0)"};
        QTest::newRow("Extras, Receive")
            << "BtnGetParam" << -1 << QStringList{"Shape8 yellow", "bPedeParam(0)"};
        // The extras send is the only one whose lamp turns yellow after its call. The Ethernet
        // send turns no lamp at all.
        QTest::newRow("Extras, Send: yellow after")
            << "BtnSendParam" << -1 << QStringList{"bMandaParam(0)", "Shape9 yellow"};
        QTest::newRow("WiFi, Receive")
            << "BtnGetWlanConfig" << -1 << QStringList{"Shape10 yellow", "bPedeWlanConfig(0)"};
        QTest::newRow("WiFi, Send: yellow before")
            << "BtnSendWlanConfig" << -1 << QStringList{"Shape11 yellow", "bMandaWlanConfig(0)"};
        // With the interface left at Current, item 2, the request asks for code 9.
        QTest::newRow("MAC, Current asks 9")
            << "BtnGetMAC" << -1 << QStringList{"Shape12 yellow", "bPedeMacAddr(0,9)"};
        QTest::newRow("MAC, Wired asks 0")
            << "BtnGetMAC" << 0 << QStringList{"Shape12 yellow", "bPedeMacAddr(0,0)"};
        QTest::newRow("MAC, Wireless asks 1")
            << "BtnGetMAC" << 1 << QStringList{"Shape12 yellow", "bPedeMacAddr(0,1)"};
    }

    // Terminal 0 is a terminal like any other: only a negative one is none.
    void lampsAndCallsInOrder() {
        QFETCH(QString, button);
        QFETCH(int, interfaceItem);
        QFETCH(QStringList, trace);
        RecordingMessages messages;
        Console c;
        c.selected = 0;
        if (interfaceItem >= 0)
            c.pages->GrpIFace->item(interfaceItem)->click();
        QStringList seen;
        qsizetype calls = 0;
        // Copies the library calls not yet seen into seen. Running it before each lamp change and
        // once after the click places every call between the lamp changes around it.
        auto catchUp = [&] {
            const QStringList all = c.library.calls();
            for (; calls < all.size(); ++calls)
                seen << all[calls];
        };
        connect(&c.lamps, &terminal::StatusLamps::colorChanged, this,
                [&](int shape, LampColor color) {
                    catchUp();
                    seen << QStringLiteral("Shape%1 %2")
                                .arg(shape)
                                .arg(color == LampColor::Yellow ? "yellow" : "green");
                });
        c.control<QPushButton>(button)->click();
        catchUp();
        QCOMPARE(seen, trace);
        // No box may appear: terminal 0 is selected, so the no-terminal message must not show.
        QCOMPARE(messages.shown, QStringList());
    }

    // A received record is shown whole whatever the boxes' maxima, so sending
    // it back gives the terminal the very bytes it sent.
    void receivedValuesGoBackUncut_data() {
        QTest::addColumn<QString>("send");
        QTest::addColumn<QByteArray>("received");

        // Each filled field reaches its end with no NUL, such as ServerIP's 22 ones against
        // Edit16's limit of 15. TerminalIP has 16 characters, and DisplayTime 200 has more digits
        // than Edit21's limit of 2 lets a user type.
        TConfigRec config{};
        config.Terminal = 5;
        std::memset(config.ServerIP, '1', sizeof config.ServerIP);
        std::strcpy(config.TerminalIP, "192.168.100.200x");
        std::strcpy(config.NetMask, "255.255.255.0");
        std::memset(config.Text1, 'a', sizeof config.Text1);
        // Windows-1252 bytes must come back as the same bytes after passing through the box's
        // text.
        std::strcpy(config.Text2, "Promo\xe7\xe3o de ver\xe3o!!");
        std::strcpy(config.Text3, "21 characters, text 3");
        config.DisplayTime = 200;
        // Terminal 5 is the selected one, so the send asks no question and the bytes sent carry
        // the same terminal number.
        QTest::newRow("Ethernet") << "BtnSendCfg"
                                  << QByteArray(reinterpret_cast<const char *>(&config),
                                                sizeof config);
        // UpdServer fills all 100 bytes and the user all 22, both with no NUL, past Edit13's and
        // Edit14's typing limits.
        TUpdConfigRec update{};
        update.Terminal = 5;
        std::memset(update.Gateway, '9', sizeof update.Gateway);
        std::strcpy(update.TCName, "Terminal da entrada 1");
        std::memset(update.UpdServer, 's', sizeof update.UpdServer);
        std::memset(update.UpdUser, 'u', sizeof update.UpdUser);
        std::strcpy(update.UpdPass, "s\xeanha");
        QTest::newRow("Configuration")
            << "BtnSendUpdConfig"
            << QByteArray(reinterpret_cast<const char *>(&update), sizeof update);
        const TParamRec param{5, 0, 1};
        QTest::newRow("Extras") << "BtnSendParam"
                                << QByteArray(reinterpret_cast<const char *>(&param), sizeof param);
        TWlanConfigRec wlan{};
        wlan.Terminal = 5;
        wlan.WifiEnabled = 1;
        wlan.WifiMode = 0;
        std::memset(wlan.SSID, 'x', sizeof wlan.SSID);
        // Channel 13 lies beyond the listed 1 to 11, and the SSID and key fill all 22 bytes. All
        // of them must come back unchanged.
        wlan.Channel = 13;
        wlan.UseWEP = 1;
        std::memset(wlan.WEPKey, 'k', sizeof wlan.WEPKey);
        QTest::newRow("WiFi") << "BtnSendWlanConfig"
                              << QByteArray(reinterpret_cast<const char *>(&wlan), sizeof wlan);
    }

    void receivedValuesGoBackUncut() {
        QFETCH(QString, send);
        QFETCH(QByteArray, received);
        RecordingMessages messages;
        Console c;
        ConfigurationPages &p = *c.pages;
        // Feeds the bytes to the received slot that matches their size, before the send button is
        // clicked.
        switch (received.size()) {
        case sizeof(TConfigRec):
            p.ConfigReceived(recordOf<TConfigRec>(received));
            break;
        case sizeof(TUpdConfigRec):
            p.UpdConfigReceived(recordOf<TUpdConfigRec>(received));
            break;
        case sizeof(TParamRec):
            p.ParamReceived(recordOf<TParamRec>(received));
            break;
        case sizeof(TWlanConfigRec):
            p.WlanConfigReceived(recordOf<TWlanConfigRec>(received));
            break;
        }
        c.control<QPushButton>(send)->click();
        QCOMPARE(messages.shown, QStringList());
        const auto sent = c.library.sentRecords();
        // Exactly one record may be sent, and its bytes, including the terminal number, must equal
        // those received.
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().bytes.toHex(' '), received.toHex(' '));
    }

    void typingStopsAtTheMaximum() {
        Console c;
        ConfigurationPages &p = *c.pages;
        // Typing stops at each box's limit: 30 ones give 15 in Edit16, 120 s give 100 in Edit13,
        // and 30 x give 22 in EDssid.
        QTest::keyClicks(p.Edit16, QString(30, QLatin1Char('1')));
        QCOMPARE(p.Edit16->text().size(), 15);
        QTest::keyClicks(p.Edit13, QString(120, QLatin1Char('s')));
        QCOMPARE(p.Edit13->text().size(), 100);
        QTest::keyClicks(p.EDssid, QString(30, QLatin1Char('x')));
        QCOMPARE(p.EDssid->text().size(), 22);

        // A longer received text may be shortened, never lengthened.
        TConfigRec config{};
        config.Terminal = 5;
        std::memset(config.Text1, 'a', sizeof config.Text1);
        // 22 received a's stay whole in Edit19 although its limit is 20. Typing b at the end adds
        // nothing and keeps 22.
        p.ConfigReceived(config);
        QCOMPARE(p.Edit19->text(), QString(22, QLatin1Char('a')));
        p.Edit19->end(false);
        QTest::keyClicks(p.Edit19, QStringLiteral("b"));
        QCOMPARE(p.Edit19->text().size(), 22);
        // One Backspace leaves 21, still above 20, so bc is refused. Five more leave 16, and bc
        // then brings the text to 18, within the limit.
        QTest::keyClick(p.Edit19, Qt::Key_Backspace);
        QTest::keyClicks(p.Edit19, QStringLiteral("bc"));
        QCOMPARE(p.Edit19->text(), QString(21, QLatin1Char('a')));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(p.Edit19, Qt::Key_Backspace);
        QTest::keyClicks(p.Edit19, QStringLiteral("bc"));
        QCOMPARE(p.Edit19->text(), QString(16, QLatin1Char('a')) + QStringLiteral("bc"));
    }

    // Each row gives the box, its text and the full refusal. The display time goes with BtnSendCfg
    // and the channel with BtnSendWlanConfig.
    void numbersThatDoNotFitTheirByteAreRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString range =
            QStringLiteral(" is not a whole number from 0 to 255. Nothing was sent.");
        QTest::newRow("display time 300") << "Edit21"
                                          << "300"
                                          << "Time Exib: \"300\"" + range;
        QTest::newRow("display time -1") << "Edit21"
                                         << "-1"
                                         << "Time Exib: \"-1\"" + range;
        QTest::newRow("display time empty") << "Edit21"
                                            << ""
                                            << "Time Exib: \"\"" + range;
        QTest::newRow("display time 4a") << "Edit21"
                                         << "4a"
                                         << "Time Exib: \"4a\"" + range;
        QTest::newRow("channel 256") << "CBchannel"
                                     << "256"
                                     << "Canal: \"256\"" + range;
        QTest::newRow("channel six") << "CBchannel"
                                     << "six"
                                     << "Canal: \"six\"" + range;
    }

    void numbersThatDoNotFitTheirByteAreRefused() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        RecordingMessages messages;
        Console c;
        ConfigurationPages &p = *c.pages;
        QPushButton *send = p.BtnSendCfg;
        if (box == QLatin1String("Edit21")) {
            p.Edit21->setText(text);
        } else {
            p.CBchannel->setEditText(text);
            send = p.BtnSendWlanConfig;
        }
        // The refusal must come before any lamp change or call. Even the WiFi send, which turns
        // its lamp yellow before calling, must leave every lamp green.
        send->click();
        QCOMPARE(messages.shown, QStringList{boxOf(message)});
        QCOMPARE(c.library.calls(), QStringList());
        QCOMPARE(c.lampColors(), allGreen);
    }

    // Records fill their groups whichever terminal sent them, selected or not.
    void receivedRecordsFillTheirGroups() {
        RecordingMessages messages;
        Console c;
        c.selected = terminal::NoTerminal;
        ConfigurationPages &p = *c.pages;

        // DynamicIP 2 ticks the box, like any nonzero byte. The next record unticks it and ticks
        // FindServer.
        TParamRec param{7, 2, 0};
        p.ParamReceived(param);
        QVERIFY(p.CBdynamicip->isChecked());
        QVERIFY(!p.CBfindserver->isChecked());
        param = {7, 0, 1};
        p.ParamReceived(param);
        QVERIFY(!p.CBdynamicip->isChecked());
        QVERIFY(p.CBfindserver->isChecked());

        TMacAddrRec mac{7, 1, {}};
        std::memcpy(mac.MacAddr, "02:5C:01:00:00:07", 17);
        p.MacAddrReceived(mac);
        QCOMPARE(p.EDmacaddr->text(), QStringLiteral("02:5C:01:00:00:07"));
        QCOMPARE(p.EDiface->text(), QStringLiteral("1: Sem Fio"));
        // Interface 2 has no text, so EDiface keeps 1: Sem Fio, built from GrpIFace's item text,
        // while the MAC box takes the new address.
        mac.Interface = 2;
        std::memcpy(mac.MacAddr, "02:5C:02:00:00:07", 17);
        p.MacAddrReceived(mac);
        QCOMPARE(p.EDmacaddr->text(), QStringLiteral("02:5C:02:00:00:07"));
        QCOMPARE(p.EDiface->text(), QStringLiteral("1: Sem Fio"));

        TWlanConfigRec wlan{};
        wlan.Terminal = 8;
        // WifiEnabled 255 lies past the last item and chooses item 1. Channel 13, which is not in
        // the list, still shows as its number.
        wlan.WifiEnabled = 255;
        wlan.WifiMode = 1;
        wlan.Channel = 13;
        wlan.UseWEP = 0;
        p.WlanConfigReceived(wlan);
        QCOMPARE(p.GrpEnbWiFi->itemIndex(), 1);
        QCOMPARE(p.GrpModeWiFi->itemIndex(), 1);
        QCOMPARE(p.GrpWEPWiFi->itemIndex(), 0);
        QCOMPARE(p.CBchannel->currentText(), QStringLiteral("13"));

        TConfigRec config{};
        config.Terminal = 9;
        config.DisplayTime = 4;
        p.ConfigReceived(config);
        QCOMPARE(p.Edit21->text(), QStringLiteral("4"));

        // Each group names the terminal its values came from.
        using G = ConfigurationPages::Group;
        // Each group's source label reads Terminal followed by terminalName of the sender, 7, 8 or
        // 9. The update group received nothing, so its label is empty and sourceOf gives no value.
        const QList<QPair<G, QString>> sources{{G::Extras, "Terminal 10.0.0.7:7"},
                                               {G::MAC, "Terminal 10.0.0.7:7"},
                                               {G::WiFi, "Terminal 10.0.0.8:8"},
                                               {G::Ethernet, "Terminal 10.0.0.9:9"},
                                               {G::Update, ""}};
        for (const auto &[group, text] : sources)
            QCOMPARE(p.sourceLabel(group)->text(), text);
        QCOMPARE(p.sourceOf(G::Update), std::nullopt);
        // Receiving turns no lamp, calls nothing and shows no box, even with no terminal selected.
        QCOMPARE(c.lampColors(), allGreen);
        QCOMPARE(c.library.calls(), QStringList());
        QCOMPARE(messages.shown, QStringList());
    }

    void ethernetSendToAnotherTerminalAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("sent") << true;
        QTest::newRow("kept") << false;
    }

    void ethernetSendToAnotherTerminalAsksFirst() {
        QFETCH(bool, answer);
        RecordingMessages messages;
        messages.confirmAnswers = {answer};
        Console c;
        ConfigurationPages &p = *c.pages;
        // The Ethernet values come from terminal 7 while 5 is selected, so sending first asks for
        // confirmation. Only yes sends to 5 and relabels the group's source. The update record
        // from 7 is there to show that its send never asks.
        TConfigRec config{};
        config.Terminal = 7;
        std::strcpy(config.TerminalIP, "10.0.0.7");
        config.DisplayTime = 4;
        p.ConfigReceived(config);
        TUpdConfigRec update{};
        update.Terminal = 7;
        p.UpdConfigReceived(update);

        p.BtnSendCfg->click();
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral("ConfirmacaoAtencao: The Ethernet values were read "
                                            "from terminal 10.0.0.7:7.\r\nSend them to terminal "
                                            "10.0.0.5:5?")});
        QCOMPARE(c.library.calls(),
                 answer ? QStringList{QStringLiteral("bMandaConfig(5)")} : QStringList());
        QCOMPARE(p.sourceLabel(ConfigurationPages::Group::Ethernet)->text(),
                 answer ? QStringLiteral("Terminal 10.0.0.5:5")
                        : QStringLiteral("Terminal 10.0.0.7:7"));

        // Sent once, the values are the chosen terminal's: no second question.
        // The other groups never ask.
        messages.shown.clear();
        messages.confirmAnswers = {true};
        p.BtnSendCfg->click();
        p.BtnSendUpdConfig->click();
        // After yes, the source is already 5, so the second send asks nothing and two sends are
        // counted. After no, the question comes once more, is answered yes, and one send is
        // counted.
        QCOMPARE(messages.shown.size(), answer ? 0 : 1);
        QVERIFY(c.library.calls().endsWith(QStringLiteral("bMandaUpdConfig(5)")));
        QCOMPARE(c.library.calls().count(QStringLiteral("bMandaConfig(5)")), answer ? 2 : 1);
    }

    void languageSetsCaptionsAndItems_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("iface"); // EDiface for a received wireless MAC
        // The boxes of an Ethernet send: a display time out of its byte, then
        // the values of terminal 7 going to terminal 5 (with its buttons).
        QTest::addColumn<QStringList>("boxes");
        // Each row gives a language file from the source tree's data folder, the captions expected
        // after loading it, the interface text for a received wireless MAC, and the boxes and
        // confirmation buttons of two Ethernet sends.
        QTest::newRow("English") << "lg_eng.ini"
                                 << QStringList{"Receive",     "Send",     "Server IP",
                                                "Time Exib",   "Password", "Auto Server",
                                                "Enable WiFi", "Disable",  "Ad-Hoc",
                                                "Channel",     "WEP",      "MAC Address",
                                                "Wired",       "Current"}
                                 << "1: Wireless"
                                 << QStringList{boxOf("Time Exib: \"300\" is not a whole number "
                                                      "from 0 to 255. Nothing was sent."),
                                                "ConfirmacaoAtencao: The Ethernet values were "
                                                "read from terminal 10.0.0.7:7.\r\nSend them to "
                                                "terminal 10.0.0.5:5?",
                                                "Send|Cancel"};
        QTest::newRow("Portuguese")
            << "lg_port.ini" << QStringList{"Receber",        "Enviar",       "IP do servidor",
                                            "Tempo de exib.", "Senha",        "Servidor automático",
                                            "Habilitar WiFi", "Desabilitado", "Ad-Hoc",
                                            "Canal",          "Utilizar WEP", "Endereço MAC",
                                            "Cabo",           "Atual"}
            << "1: Sem fio"
            << QStringList{boxOf("Tempo de exib.: \"300\" não é um número inteiro de 0 a 255. "
                                 "Nada foi enviado."),
                           "ConfirmacaoAtencao: Os valores de Ethernet foram lidos do terminal "
                           "10.0.0.7:7.\r\nEnviá-los ao terminal 10.0.0.5:5?",
                           "Enviar|Cancelar"};
    }

    void languageSetsCaptionsAndItems() {
        QFETCH(QString, file);
        QFETCH(QStringList, captions);
        QFETCH(QString, iface);
        QFETCH(QStringList, boxes);
        RecordingMessages messages;
        Console c;
        // The language is applied to the window and reaches the groups because ConfigurationPages
        // was built as its child.
        admin::applyLanguage(
            &c.window, admin::LanguageTexts::load(
                           qEnvironmentVariable("PS_SOURCE_DIR") + QStringLiteral("/data"), file));
        ConfigurationPages &p = *c.pages;
        const QStringList shown{
            p.BtnGetWlanConfig->text(), p.BtnSendParam->text(),    p.LabServIP->text(),
            p.LabTimeExi->text(),       p.LabPass->text(),         p.CBfindserver->text(),
            p.GrpEnbWiFi->title(),      p.GrpEnbWiFi->itemText(0), p.GrpModeWiFi->itemText(1),
            p.LabChanWiFi->text(),      p.GrpWEPWiFi->title(),     p.GrpMAC->title(),
            p.GrpIFace->itemText(0),    p.GrpIFace->itemText(2)};
        QCOMPARE(shown, captions);
        // Interface 1 must read back through the group's translated item text.
        TMacAddrRec mac{5, 1, {}};
        p.MacAddrReceived(mac);
        QCOMPARE(p.EDiface->text(), iface);

        TConfigRec config{};
        config.Terminal = 7;
        p.ConfigReceived(config);
        // Display time 300 is refused with the language's label and wording. With 4, the send
        // meets values read from terminal 7 and asks in that language, and its buttons are listed
        // after the boxes.
        p.Edit21->setText(QStringLiteral("300"));
        p.BtnSendCfg->click();
        p.Edit21->setText(QStringLiteral("4"));
        p.BtnSendCfg->click();
        QCOMPARE(messages.shown + messages.buttons, boxes);
        // No library call is expected, so neither send reaches the terminal here.
        QCOMPARE(c.library.calls(), QStringList());
    }
};

// QTEST_MAIN creates a full GUI application, which the lamp placement test needs to show a window.
QTEST_MAIN(TestConfigurationPages)
#include "tst_configurationpages.moc"
