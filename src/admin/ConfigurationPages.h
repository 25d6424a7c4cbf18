#pragma once
// The terminal configuration exchange: the "Ethernet", "Configuration" and
// "Extras" groups of the "Configuration" tab, the "WiFi" group of its tab and
// the "MAC Address" group of the "Messages" tab, with their nine Receive and
// Send buttons, their lamps Shape5 to Shape12, and the handling of the five
// records the poller hands on. Each group also shows which terminal its
// values belong to, so that an installer does not send one terminal's
// network settings to another unawares.

#include "admin/ConsoleLanguage.h"
#include "admin/RefusalTexts.h"
#include "admin/TStLang.h"
#include "terminal/StatusLamps.h"
#include "terminal/TerminalLibrary.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace terminal {
class StatusLamp;
}

namespace admin {

class RadioGroup;

class ConfigurationPages : public QObject, public LanguageUser {
    Q_OBJECT
public:
    struct Setup {
        QWidget *configurationPage = nullptr;
        QWidget *wifiPage = nullptr;
        QWidget *messagesPage = nullptr; // the MAC Address group goes at the end of its layout
        // The console's lamps; Shape5 to Shape12 are placed beside their buttons.
        std::array<terminal::StatusLamp *, terminal::StatusLamps::Count> shapes{};
        terminal::StatusLamps *lamps = nullptr;
        const TStLang *stlang = nullptr;
        // The loaded terminal library; null while none is.
        std::function<terminal::TerminalLibrary *()> library;
        // How a terminal is named to the operator; its identifier when not given.
        std::function<QString(int32_t)> terminalName;
        int32_t *selectedTerminal = nullptr; // the program's SelectedTerminal when not given
    };

    explicit ConfigurationPages(Setup setup, QObject *parent = nullptr);

    // Group "Ethernet".
    QGroupBox *GrpEthernet = nullptr;
    QLabel *LabServIP = nullptr;
    QLineEdit *Edit16 = nullptr;
    QLabel *LabCliIP = nullptr;
    QLineEdit *Edit17 = nullptr;
    QLabel *LabNetMask = nullptr;
    QLineEdit *Edit18 = nullptr;
    QLabel *LabText1 = nullptr;
    QLineEdit *Edit19 = nullptr;
    QLabel *LabText2 = nullptr;
    QLineEdit *Edit20 = nullptr;
    QLabel *LabText3 = nullptr;
    QLineEdit *Edit22 = nullptr;
    QLabel *LabText4 = nullptr;
    QLineEdit *Edit23 = nullptr;
    QLabel *LabTimeExi = nullptr;
    QLineEdit *Edit21 = nullptr;
    QPushButton *BtnGetCfg = nullptr;
    QPushButton *BtnSendCfg = nullptr;

    // Group "Configuration".
    QGroupBox *GrpUpdate = nullptr;
    QLabel *LabGateway = nullptr;
    QLineEdit *Edit10 = nullptr;
    QLabel *LabNameServer = nullptr;
    QLineEdit *Edit11 = nullptr;
    QLabel *LabTCName = nullptr;
    QLineEdit *Edit12 = nullptr;
    QLabel *LabSrv = nullptr;
    QLineEdit *Edit13 = nullptr;
    QLabel *LabUsr = nullptr;
    QLineEdit *Edit14 = nullptr;
    QLabel *LabPass = nullptr;
    QLineEdit *Edit15 = nullptr;
    QPushButton *BtnGetUpdConfig = nullptr;
    QPushButton *BtnSendUpdConfig = nullptr;

    // Group "Extras".
    QGroupBox *GrpExtras = nullptr;
    QCheckBox *CBdynamicip = nullptr;
    QCheckBox *CBfindserver = nullptr;
    QPushButton *BtnGetParam = nullptr;
    QPushButton *BtnSendParam = nullptr;

    // Group "WiFi".
    QGroupBox *GrpWiFi = nullptr;
    RadioGroup *GrpEnbWiFi = nullptr;
    RadioGroup *GrpModeWiFi = nullptr;
    QLabel *LabSSIDWiFi = nullptr;
    QLineEdit *EDssid = nullptr;
    QLabel *LabChanWiFi = nullptr;
    QComboBox *CBchannel = nullptr;
    RadioGroup *GrpWEPWiFi = nullptr;
    QLabel *LabWEPWiFi = nullptr;
    QLineEdit *EDwepkey = nullptr;
    QPushButton *BtnGetWlanConfig = nullptr;
    QPushButton *BtnSendWlanConfig = nullptr;

    // Group "MAC Address".
    QGroupBox *GrpMAC = nullptr;
    QLabel *LabMAC = nullptr;
    QLineEdit *EDmacaddr = nullptr;
    QLabel *LabIFace = nullptr;
    QLineEdit *EDiface = nullptr;
    RadioGroup *GrpIFace = nullptr;
    QPushButton *BtnGetMAC = nullptr;

    // The terminal each group's values were last read from or sent to.
    enum class Group { Ethernet, Update, Extras, WiFi, MAC };
    static constexpr int GroupCount = 5;
    std::optional<int32_t> sourceOf(Group group) const;
    // The line of each group that names that terminal.
    QLabel *sourceLabel(Group group) const;

    // The texts of the groups' terminal lines and of the boxes; the
    // controls' captions come from the window's bindings.
    void setLanguage(const LanguageTexts &texts) override;

    // The button handlers. A failure (a number that does not fit its byte)
    // raises util::Error before anything is sent.
    void BtnGetCfgClick();
    void BtnSendCfgClick();
    void BtnGetUpdConfigClick();
    void BtnSendUpdConfigClick();
    void BtnGetParamClick();
    void BtnSendParamClick();
    void BtnGetWlanConfigClick();
    void BtnSendWlanConfigClick();
    void BtnGetMACClick();

    // A record the poller received, whichever terminal sent it.
    void ParamReceived(const TParamRec &record);
    void UpdConfigReceived(const TUpdConfigRec &record);
    void WlanConfigReceived(const TWlanConfigRec &record);
    void MacAddrReceived(const TMacAddrRec &record);
    void ConfigReceived(const TConfigRec &record);

private:
    void buildEthernet(QWidget *page);
    void buildUpdate(QWidget *page);
    void buildExtras(QWidget *page);
    void buildWiFi(QWidget *page);
    void buildMAC(QWidget *page);
    void connectButtons();

    // The selected terminal, or nothing after showing "Choose a Terminal.".
    std::optional<int32_t> chosenTerminal() const;
    terminal::TerminalLibrary &library() const;
    void setLamp(int shape, terminal::LampColor color);
    void setSource(Group group, int32_t terminal);
    // Whether an Ethernet send may go to `target`: asks first when the
    // group's values came from another terminal.
    bool ethernetMayGoTo(int32_t target) const;
    QString nameOf(int32_t terminal) const;
    void showSource(Group group);

    // The words of the boxes and terminal lines.
    struct Texts {
        RefusalTexts refusals;
        QString sourceLine;
        QString ethernetRead;
        QString ethernetSend;
        QString sendButton;
        QString cancelButton;
        QString noLibrary;
    };

    Setup setup_;
    Texts texts_;
    int32_t &selected_;
    std::array<std::optional<int32_t>, GroupCount> sources_{};
    std::array<QString, GroupCount> sourceNames_; // as named when they came
    std::array<QLabel *, GroupCount> sourceLabels_{};
};

} // namespace admin
