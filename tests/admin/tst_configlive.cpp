// The configuration exchange against the real terminal library, with a
// simulated terminal over loopback: its settings are read into the groups,
// changed, sent, confirmed by their lamps, and read back equal.

#include "terminal/ReceivedLogModel.h"
#include "RecordingMessages.h"
#include "TestNetwork.h"
#include "admin/ConfigurationPages.h"
#include "admin/RadioGroup.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/ConsoleLamps.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using admin::ConfigurationPages;
using terminal::LampColor;
using testing_support::binPath;

namespace {

// The window's part of the poller: records go to the groups.
class PagesHandler final : public terminal::TerminalEventHandler {
public:
    // This must be set before the poller starts delivering records; initTestCase does so before
    // starting the timers.
    ConfigurationPages *pages = nullptr;
    void AnswerBarcode(int32_t, const QString &) override {}
    void AnswerCardCode(int32_t, const QString &) override {}
    void ParamReceived(const TParamRec &r) override { pages->ParamReceived(r); }
    void UpdConfigReceived(const TUpdConfigRec &r) override { pages->UpdConfigReceived(r); }
    void WlanConfigReceived(const TWlanConfigRec &r) override { pages->WlanConfigReceived(r); }
    void MacAddrReceived(const TMacAddrRec &r) override { pages->MacAddrReceived(r); }
    void ConfigReceived(const TConfigRec &r) override { pages->ConfigReceived(r); }
    void StartImageUpdate(int32_t) override {}
};

// Everything the groups show, in one list.
QStringList shown(const ConfigurationPages &p) {
    QStringList values;
    for (const QLineEdit *box : {p.Edit16, p.Edit17, p.Edit18, p.Edit19, p.Edit20, p.Edit22,
                                 p.Edit23, p.Edit21, p.Edit10, p.Edit11, p.Edit12, p.Edit13,
                                 p.Edit14, p.Edit15, p.EDssid, p.EDwepkey, p.EDmacaddr, p.EDiface})
        values << box->text();
    // The check boxes appear as 0 or 1 and the radio groups as their chosen index. The text boxes
    // before them take indexes 0–17, with EDmacaddr at 16 and EDiface at 17.
    values << QString::number(p.CBdynamicip->isChecked())
           << QString::number(p.CBfindserver->isChecked())
           << QString::number(p.GrpEnbWiFi->itemIndex())
           << QString::number(p.GrpModeWiFi->itemIndex()) << p.CBchannel->currentText()
           << QString::number(p.GrpWEPWiFi->itemIndex());
    return values;
}

} // namespace

class TestConfigLive : public QObject {
    Q_OBJECT

    QTemporaryDir pictures_;
    std::unique_ptr<terminal::DynamicTerminalLibrary> lib_;
    int32_t selected_ = terminal::NoTerminal;
    std::unique_ptr<terminal::ConnectedTerminalMonitor> monitor_;
    PagesHandler handler_;
    terminal::StatusLamps lamps_;
    terminal::ReceivedLogModel log_;
    std::unique_ptr<terminal::EventPoller> poller_;
    QTimer timer1_;
    QTimer timer2_;
    QProcess sim_;
    QWidget window_;
    admin::TStLang stlang_;
    std::unique_ptr<ConfigurationPages> pages_;

    // Clicks the Receive buttons and waits until every record has arrived.
    void receiveAll() {
        ConfigurationPages &p = *pages_;
        for (QPushButton *b :
             {p.BtnGetCfg, p.BtnGetUpdConfig, p.BtnGetParam, p.BtnGetWlanConfig, p.BtnGetMAC})
            b->click();
        // A lamp turns yellow as soon as its request is sent and green once the record comes back,
        // with up to 5 seconds allowed for each.
        for (int shape : {7, 5, 8, 10, 12})
            QCOMPARE(lamps_.color(shape), LampColor::Yellow);
        for (int shape : {7, 5, 8, 10, 12})
            QTRY_COMPARE_WITH_TIMEOUT(lamps_.color(shape), LampColor::Green, 5000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(pictures_.isValid());
        const quint16 port = testing_support::freePort();
        // TERMLIB_PORT is the variable loadSettings reads to override the port. The same free port
        // is given to the simulator below, so both meet on it.
        qputenv("TERMLIB_PORT", QByteArray::number(port));
        lib_ = std::make_unique<terminal::DynamicTerminalLibrary>(
            binPath(terminal::DynamicTerminalLibrary::defaultFileName()));
        lib_->vInitialize();
        QVERIFY(lib_->tc_startserver());

        const auto shapes = terminal::createStatusLamps(
            {new QWidget(&window_), new QWidget(&window_), new QWidget(&window_)}, lamps_);
        // Each group's page is taken from the parent of one of its lamps, so the pages and lamps
        // share the widgets made above.
        pages_ = std::make_unique<ConfigurationPages>(
            ConfigurationPages::Setup{.configurationPage = shapes[4]->parentWidget(),
                                      .wifiPage = shapes[9]->parentWidget(),
                                      .messagesPage = shapes[11]->parentWidget(),
                                      .shapes = shapes,
                                      .lamps = &lamps_,
                                      .stlang = &stlang_,
                                      .library = [this] { return lib_.get(); },
                                      .terminalName = {},
                                      .selectedTerminal = &selected_});
        handler_.pages = pages_.get();

        monitor_ = std::make_unique<terminal::ConnectedTerminalMonitor>(*lib_, selected_);
        poller_ = std::make_unique<terminal::EventPoller>(*lib_, handler_, lamps_, log_);
        timer1_.setInterval(100);
        connect(&timer1_, &QTimer::timeout, this, [this] { monitor_->Timer1Timer(); });
        // The monitor runs every 100 ms and the event poller every 10 ms; the poller is what
        // delivers records to handler_.
        timer2_.setInterval(10);
        connect(&timer2_, &QTimer::timeout, this, [this] { poller_->Timer2Timer(); });
        timer1_.start();
        timer2_.start();

        sim_.setProgram(binPath(QStringLiteral("terminal-sim")));
        sim_.setArguments(
            {"interactive", "--port", QString::number(port), "--pictures", pictures_.path()});
        sim_.start();
        QVERIFY(sim_.waitForStarted());
        // The monitor sets selected_ once a terminal connects. This waits up to 20 seconds for the
        // simulator to be chosen.
        QTRY_VERIFY_WITH_TIMEOUT(selected_ > 0, 20000);
    }

    void cleanupTestCase() {
        // The timers stop first so no polling runs while the simulator shuts down. The simulator
        // is then asked to quit on its input and killed if it has not ended within 5 seconds.
        timer1_.stop();
        timer2_.stop();
        sim_.write("quit\n");
        sim_.closeWriteChannel();
        if (!sim_.waitForFinished(5000)) {
            sim_.kill();
            sim_.waitForFinished();
        }
    }

    void readChangeSendAndReadBack() {
        testing_support::RecordingMessages messages;
        ConfigurationPages &p = *pages_;
        receiveAll();
        // The simulated terminal's own settings.
        QCOMPARE(p.Edit19->text(), QStringLiteral("Consulte aqui"));
        QCOMPARE(p.Edit20->text(), QStringLiteral("o seu preço"));
        QCOMPARE(p.Edit21->text(), QStringLiteral("5"));
        QCOMPARE(p.Edit12->text(), QStringLiteral("SIM-0001"));
        QVERIFY(p.CBdynamicip->isChecked());
        QCOMPARE(p.GrpEnbWiFi->itemIndex(), 0);
        QCOMPARE(p.EDmacaddr->text(), QStringLiteral("02:5C:00:00:00:01"));
        QCOMPARE(p.EDiface->text(), QStringLiteral("0: Cabo"));
        QCOMPARE(p.sourceOf(ConfigurationPages::Group::Ethernet), selected_);

        p.Edit16->setText(QStringLiteral("192.168.0.10"));
        p.Edit18->setText(QStringLiteral("255.255.0.0"));
        p.Edit19->setText(QStringLiteral("Oferta do dia"));
        p.Edit20->setText(QStringLiteral("Pão de queijo"));
        p.Edit21->setText(QStringLiteral("9"));
        p.Edit10->setText(QStringLiteral("192.168.0.1"));
        // The 100-character and 22-character values check that long texts survive the round trip.
        p.Edit13->setText(QString(100, QLatin1Char('s')));
        p.Edit14->setText(QStringLiteral("instalador"));
        p.Edit15->setText(QStringLiteral("señor"));
        p.CBdynamicip->setChecked(false);
        p.GrpEnbWiFi->item(1)->click();
        p.GrpModeWiFi->item(1)->click();
        p.EDssid->setText(QString(22, QLatin1Char('x')));
        p.CBchannel->setEditText(QStringLiteral("6"));
        p.GrpWEPWiFi->item(1)->click();
        p.EDwepkey->setText(QStringLiteral("chave-secreta"));
        // Choosing item 1 of the interface group means the next read reports the other interface,
        // which is why indexes 16 and 17 are replaced below.
        p.GrpIFace->item(1)->click();

        p.BtnSendCfg->click();
        p.BtnSendUpdConfig->click();
        p.BtnSendParam->click();
        p.BtnSendWlanConfig->click();
        // Replies 388, 386 and 400 confirm the three that are confirmed.
        for (int shape : {6, 9, 11})
            QCOMPARE(lamps_.color(shape), LampColor::Yellow);
        for (int shape : {6, 9, 11})
            QTRY_COMPARE_WITH_TIMEOUT(lamps_.color(shape), LampColor::Green, 5000);
        // The log writes reply numbers in hexadecimal: 0190 is 400, 0184 is 388 and 0182 is 386.
        QTRY_VERIFY_WITH_TIMEOUT(log_.lines().contains(QStringLiteral("Response: 0190")), 5000);
        for (const char *line : {"Response: 0184", "Response: 0182"})
            QVERIFY(log_.lines().contains(QLatin1String(line)));

        QStringList sent = shown(p);
        // The boxes are emptied before reading again, so matching values must come from the
        // terminal rather than from what was typed.
        for (QLineEdit *box : pages_->GrpEthernet->findChildren<QLineEdit *>())
            box->clear();
        for (QLineEdit *box : pages_->GrpUpdate->findChildren<QLineEdit *>())
            box->clear();
        p.EDssid->clear();
        p.CBchannel->setEditText(QStringLiteral("1"));
        receiveAll();
        // The wireless interface's address was asked this time.
        sent[16] = QStringLiteral("02:5C:01:00:00:01");
        sent[17] = QStringLiteral("1: Sem Fio");
        QCOMPARE(shown(p), sent);
        // No message was shown to the user at any point in the exchange.
        QCOMPARE(messages.shown, QStringList());
    }
};

QTEST_MAIN(TestConfigLive)
#include "tst_configlive.moc"
