/*
 * Builds the five configuration groups into the pages given in Setup and runs the record exchange
 * behind their buttons. Each Receive button lights its lamp yellow and asks the library for a
 * record. Each Send button turns the boxes into a record through the ConfigRecords functions and
 * hands it to the library. Records from the poller go to the matching Received method, which fills
 * the boxes. Both paths end in setSource, which keeps each group's terminal and name in sources_
 * and sourceNames_ and writes its terminal line; ethernetMayGoTo reads that state before an
 * Ethernet send.
 */
#include "ConfigurationPages.h"

#include "admin/ConfigRecords.h"
#include "admin/RadioGroup.h"
#include "admin/TypingLimit.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageService.h"
#include "terminal/SelectedTerminal.h"
#include "terminal/StatusLamp.h"
#include "util/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace admin {

namespace {

using terminal::LampColor;

// The lamps of the exchange.
constexpr int LampUpdConfigGet = 5;
constexpr int LampUpdConfigSend = 6;
constexpr int LampConfigGet = 7;
constexpr int LampParamGet = 8;
constexpr int LampParamSend = 9;
constexpr int LampWlanGet = 10;
constexpr int LampWlanSend = 11;
constexpr int LampMacGet = 12;

// The 22-byte text fields of the Wi-Fi record.
constexpr int WifiTextField = 22;

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <typename W> W *named(W *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The Ethernet, Configuration and WiFi Received handlers write into these boxes through
// TypingLimit::showWhole rather than setText.
QLineEdit *editBox(QWidget *parent, const char *name, int maximum) {
    auto *box = named(new QLineEdit(parent), name);
    new TypingLimit(box, maximum);
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    return named(new QPushButton(caption, parent), name);
}

// A group's rows of a caption and its box.
QGridLayout *rows(QGroupBox *group, std::initializer_list<std::pair<QLabel *, QWidget *>> pairs) {
    // The layout is installed on the group at once. Captions go in column 0 and boxes in column 1,
    // one row per pair in the order given.
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    int row = 0;
    for (const auto &[label, box] : pairs) {
        // The buddy lets the caption's accelerator move focus to its box.
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    // Only the box column takes extra width, so captions keep their natural size.
    grid->setColumnStretch(1, 1);
    return grid;
}

// The lines under a group's boxes: the terminal its values belong to, then
// its buttons on the right, each followed by its lamp.
QVBoxLayout *groupFooter(QLabel *source,
                         std::initializer_list<std::pair<QPushButton *, QWidget *>> buttons) {
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(source);
    auto *row = new QHBoxLayout;
    lines->addLayout(row);
    row->addStretch(1);
    for (const auto &[b, lamp] : buttons) {
        row->addWidget(b);
        if (lamp) {
            lamp->setFixedSize(terminal::StatusLamp::Diameter, terminal::StatusLamp::Diameter);
            row->addWidget(lamp);
        } else {
            // A button without a lamp gets a gap of one lamp and one spacing, so it lines up with
            // buttons that do have a lamp.
            row->addSpacing(terminal::StatusLamp::Diameter + row->spacing());
        }
    }
    return lines;
}

} // namespace

// selected_ is a reference bound to the given int or to terminal::SelectedTerminal, so handlers
// see the selection as it is when clicked. It may read setup_ here because setup_ is declared
// before it.
ConfigurationPages::ConfigurationPages(Setup setup, QObject *parent)
    : QObject(parent)
    , setup_(std::move(setup))
    , selected_(setup_.selectedTerminal ? *setup_.selectedTerminal : terminal::SelectedTerminal) {
    auto *configuration = new QHBoxLayout(setup_.configurationPage);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    // Both columns stretch by 1, so the Configuration page splits its width evenly.
    configuration->addLayout(left, 1);
    configuration->addLayout(right, 1);
    buildEthernet(setup_.configurationPage);
    buildExtras(setup_.configurationPage);
    buildUpdate(setup_.configurationPage);
    left->addWidget(GrpEthernet);
    left->addWidget(GrpExtras);
    left->addStretch(1);
    right->addWidget(GrpUpdate);
    right->addStretch(1);

    auto *wifi = new QHBoxLayout(setup_.wifiPage);
    buildWiFi(setup_.wifiPage);
    wifi->addWidget(GrpWiFi, 0, Qt::AlignTop);
    wifi->addStretch(1);

    buildMAC(setup_.messagesPage);
    // If the Messages page already has a layout, the MAC group is added at its end. Otherwise the
    // group gets a new vertical layout of its own.
    if (QLayout *messages = setup_.messagesPage->layout())
        messages->addWidget(GrpMAC);
    else
        (new QVBoxLayout(setup_.messagesPage))->addWidget(GrpMAC);

    // Must follow the build calls: the handler table copies the button pointers they set.
    connectButtons();
    // The qualified call skips virtual dispatch. It gives texts_ its values before any handler or
    // terminal line reads them.
    ConfigurationPages::setLanguage(LanguageTexts());
}

void ConfigurationPages::setLanguage(const LanguageTexts &texts) {
    // Filled by position, so these texts must follow the field order of Texts: refusals, terminal
    // line, the two Ethernet question lines, the two dialog buttons, then the missing-library
    // message.
    texts_ = {texts.refusals(),
              texts.text(u"GROUPS", u"labterminal"),
              texts.text(u"BOXES", u"ethernetread"),
              texts.text(u"BOXES", u"ethernetsend"),
              texts.text(u"BOXES", u"btnsend"),
              texts.text(u"BOXES", u"btncancel"),
              texts.text(u"BOXES", u"nolibrary")};
    // Rewrites each terminal line in the new language, using the name stored when its values came.
    // Groups with no source keep their empty line.
    for (int group = 0; group < GroupCount; ++group)
        showSource(Group(group));
}

void ConfigurationPages::buildEthernet(QWidget *page) {
    GrpEthernet = named(new QGroupBox(QStringLiteral("Ethernet"), page), "GrpEthernet");
    QGroupBox *g = GrpEthernet;
    LabServIP = named(new QLabel(QStringLiteral("Server"), g), "LabServIP");
    // Addresses take up to 15 characters, the four texts 20 and the display time 2.
    Edit16 = editBox(g, "Edit16", 15);
    LabCliIP = named(new QLabel(QStringLiteral("Client IP"), g), "LabCliIP");
    Edit17 = editBox(g, "Edit17", 15);
    LabNetMask = named(new QLabel(QStringLiteral("NetMask"), g), "LabNetMask");
    Edit18 = editBox(g, "Edit18", 15);
    LabText1 = named(new QLabel(QStringLiteral("Text 1"), g), "LabText1");
    Edit19 = editBox(g, "Edit19", 20);
    LabText2 = named(new QLabel(QStringLiteral("Text 2"), g), "LabText2");
    Edit20 = editBox(g, "Edit20", 20);
    LabText3 = named(new QLabel(QStringLiteral("Text 3"), g), "LabText3");
    // Text 3 sits in Edit22 and the display time in Edit21. BtnSendCfgClick and ConfigReceived
    // keep the same pairing.
    Edit22 = editBox(g, "Edit22", 20);
    LabText4 = named(new QLabel(QStringLiteral("Text 4"), g), "LabText4");
    Edit23 = editBox(g, "Edit23", 20);
    LabTimeExi = named(new QLabel(QStringLiteral("Time Exib"), g), "LabTimeExi");
    Edit21 = editBox(g, "Edit21", 2);
    Edit21->setFixedWidth(40);
    BtnGetCfg = button(g, "BtnGetCfg", QStringLiteral("Receive"));
    BtnSendCfg = button(g, "BtnSendCfg", QStringLiteral("Send"));
    QGridLayout *grid = rows(g, {{LabServIP, Edit16},
                                 {LabCliIP, Edit17},
                                 {LabNetMask, Edit18},
                                 {LabText1, Edit19},
                                 {LabText2, Edit20},
                                 {LabText3, Edit22},
                                 {LabText4, Edit23},
                                 {LabTimeExi, Edit21}});
    // Keeps the narrow display-time box at the left of its cell instead of centred.
    grid->setAlignment(Edit21, Qt::AlignLeft);
    sourceLabels_[static_cast<int>(Group::Ethernet)] = named(new QLabel(g), "ethernetSource");
    // shapes is indexed from zero while setLamp takes the lamp number itself, so lamp 7 is placed
    // from shapes[6]. The Send button has no lamp and gets a gap instead.
    grid->addLayout(
        groupFooter(sourceLabel(Group::Ethernet),
                    {{BtnGetCfg, setup_.shapes[LampConfigGet - 1]}, {BtnSendCfg, nullptr}}),
        grid->rowCount(), 0, 1, 2);
}

void ConfigurationPages::buildUpdate(QWidget *page) {
    GrpUpdate = named(new QGroupBox(QStringLiteral("Configuration"), page), "GrpUpdate");
    QGroupBox *g = GrpUpdate;
    LabGateway = named(new QLabel(QStringLiteral("GateWay"), g), "LabGateway");
    Edit10 = editBox(g, "Edit10", 15);
    LabNameServer = named(new QLabel(QStringLiteral("NameServer"), g), "LabNameServer");
    Edit11 = editBox(g, "Edit11", 15);
    LabTCName = named(new QLabel(QStringLiteral("TCName"), g), "LabTCName");
    Edit12 = editBox(g, "Edit12", 20);
    LabSrv = named(new QLabel(QStringLiteral("Upd. Server"), g), "LabSrv");
    // Upd. Server takes up to 100 characters, the longest limit on the page.
    Edit13 = editBox(g, "Edit13", 100);
    LabUsr = named(new QLabel(QStringLiteral("Upd. User"), g), "LabUsr");
    Edit14 = editBox(g, "Edit14", 20);
    LabPass = named(new QLabel(QStringLiteral("Upd. Pass"), g), "LabPass");
    Edit15 = editBox(g, "Edit15", 20);
    BtnGetUpdConfig = button(g, "BtnGetUpdConfig", QStringLiteral("Receive"));
    BtnSendUpdConfig = button(g, "BtnSendUpdConfig", QStringLiteral("Send"));
    QGridLayout *grid = rows(g, {{LabGateway, Edit10},
                                 {LabNameServer, Edit11},
                                 {LabTCName, Edit12},
                                 {LabSrv, Edit13},
                                 {LabUsr, Edit14},
                                 {LabPass, Edit15}});
    sourceLabels_[static_cast<int>(Group::Update)] = named(new QLabel(g), "updateSource");
    grid->addLayout(groupFooter(sourceLabel(Group::Update),
                                {{BtnGetUpdConfig, setup_.shapes[LampUpdConfigGet - 1]},
                                 {BtnSendUpdConfig, setup_.shapes[LampUpdConfigSend - 1]}}),
                    grid->rowCount(), 0, 1, 2);
}

void ConfigurationPages::buildExtras(QWidget *page) {
    GrpExtras = named(new QGroupBox(QStringLiteral("Extras"), page), "GrpExtras");
    QGroupBox *g = GrpExtras;
    CBdynamicip = named(new QCheckBox(QStringLiteral("Dynamic IP"), g), "CBdynamicip");
    CBfindserver = named(new QCheckBox(QStringLiteral("Auto Server"), g), "CBfindserver");
    BtnGetParam = button(g, "BtnGetParam", QStringLiteral("Receive"));
    BtnSendParam = button(g, "BtnSendParam", QStringLiteral("Send"));
    // The check boxes have no captions beside them, so Extras stacks them and its footer in one
    // column.
    auto *layout = new QVBoxLayout(g);
    layout->setSpacing(3);
    layout->addWidget(CBdynamicip);
    layout->addWidget(CBfindserver);
    sourceLabels_[static_cast<int>(Group::Extras)] = named(new QLabel(g), "extrasSource");
    layout->addLayout(groupFooter(sourceLabel(Group::Extras),
                                  {{BtnGetParam, setup_.shapes[LampParamGet - 1]},
                                   {BtnSendParam, setup_.shapes[LampParamSend - 1]}}));
}

void ConfigurationPages::buildWiFi(QWidget *page) {
    GrpWiFi = named(new QGroupBox(QStringLiteral("WiFi"), page), "GrpWiFi");
    QGroupBox *g = GrpWiFi;
    GrpEnbWiFi =
        named(new RadioGroup(QStringLiteral("Habilitar WiFi"),
                             {QStringLiteral("Desabilitado"), QStringLiteral("Habilitado")}, 2, g),
              "GrpEnbWiFi");
    GrpModeWiFi =
        named(new RadioGroup(QStringLiteral("Modo"),
                             {QStringLiteral("Infraestrutura"), QStringLiteral("Ad-Hoc")}, 2, g),
              "GrpModeWiFi");
    LabSSIDWiFi = named(new QLabel(QStringLiteral("SSID"), g), "LabSSIDWiFi");
    // SSID and WEP key each take WifiTextField characters, the size of their record fields.
    EDssid = editBox(g, "EDssid", WifiTextField);
    LabChanWiFi = named(new QLabel(QStringLiteral("Canal"), g), "LabChanWiFi");
    CBchannel = named(new QComboBox(g), "CBchannel");
    CBchannel->setEditable(true);
    // Typed channels are not added to the list. Any text is accepted here and checked only on send
    // by byteFromText, which allows 0 to 255, not just 1 to 11.
    CBchannel->setInsertPolicy(QComboBox::NoInsert);
    for (int channel = 1; channel <= 11; ++channel)
        CBchannel->addItem(QString::number(channel));
    // Starts at 1, the same channel WifiSettings defaults to.
    CBchannel->setEditText(QStringLiteral("1"));
    CBchannel->setFixedWidth(60);
    GrpWEPWiFi = named(new RadioGroup(QStringLiteral("Utilizar WEP"),
                                      {QStringLiteral("NAO"), QStringLiteral("SIM")}, 2, g),
                       "GrpWEPWiFi");
    LabWEPWiFi = named(new QLabel(QStringLiteral("WEP"), g), "LabWEPWiFi");
    EDwepkey = editBox(g, "EDwepkey", WifiTextField);
    BtnGetWlanConfig = button(g, "BtnGetWlanConfig", QStringLiteral("Receive"));
    BtnSendWlanConfig = button(g, "BtnSendWlanConfig", QStringLiteral("Send"));

    auto *grid = new QGridLayout(g);
    grid->setVerticalSpacing(3);
    grid->addWidget(GrpEnbWiFi, 0, 0, 1, 2);
    grid->addWidget(GrpModeWiFi, 1, 0, 1, 2);
    LabSSIDWiFi->setBuddy(EDssid);
    grid->addWidget(LabSSIDWiFi, 2, 0);
    grid->addWidget(EDssid, 2, 1);
    LabChanWiFi->setBuddy(CBchannel);
    grid->addWidget(LabChanWiFi, 3, 0);
    grid->addWidget(CBchannel, 3, 1, Qt::AlignLeft);
    grid->addWidget(GrpWEPWiFi, 4, 0, 1, 2);
    LabWEPWiFi->setBuddy(EDwepkey);
    grid->addWidget(LabWEPWiFi, 5, 0);
    grid->addWidget(EDwepkey, 5, 1);
    grid->setColumnStretch(1, 1);
    sourceLabels_[static_cast<int>(Group::WiFi)] = named(new QLabel(g), "wifiSource");
    // The footer takes row 6, under rows 0 to 5 used above.
    grid->addLayout(groupFooter(sourceLabel(Group::WiFi),
                                {{BtnGetWlanConfig, setup_.shapes[LampWlanGet - 1]},
                                 {BtnSendWlanConfig, setup_.shapes[LampWlanSend - 1]}}),
                    6, 0, 1, 2);
    g->setMinimumWidth(320);
}

void ConfigurationPages::buildMAC(QWidget *page) {
    GrpMAC = named(new QGroupBox(QStringLiteral("MAC Address"), page), "GrpMAC");
    QGroupBox *g = GrpMAC;
    GrpIFace = named(
        new RadioGroup(QStringLiteral("Interface"),
                       {QStringLiteral("Cabo"), QStringLiteral("Sem Fio"), QStringLiteral("Atual")},
                       3, g),
        "GrpIFace");
    // "Atual" is chosen at start; macInterfaceCode asks for it with 9.
    GrpIFace->setItemIndex(2);
    LabMAC = named(new QLabel(QStringLiteral("MacAddr"), g), "LabMAC");
    EDmacaddr = named(new QLineEdit(g), "EDmacaddr");
    // Both boxes are read-only and written only by MacAddrReceived, so they get no TypingLimit.
    EDmacaddr->setReadOnly(true);
    LabIFace = named(new QLabel(QStringLiteral("Interface"), g), "LabIFace");
    EDiface = named(new QLineEdit(g), "EDiface");
    EDiface->setReadOnly(true);
    BtnGetMAC = button(g, "BtnGetMAC", QStringLiteral("Receive"));

    auto *grid = new QGridLayout(g);
    grid->setVerticalSpacing(3);
    grid->addWidget(GrpIFace, 0, 0, 1, 4);
    LabMAC->setBuddy(EDmacaddr);
    LabIFace->setBuddy(EDiface);
    grid->addWidget(LabMAC, 1, 0);
    grid->addWidget(EDmacaddr, 1, 1);
    grid->addWidget(LabIFace, 1, 2);
    grid->addWidget(EDiface, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    sourceLabels_[static_cast<int>(Group::MAC)] = named(new QLabel(g), "macSource");
    grid->addLayout(
        groupFooter(sourceLabel(Group::MAC), {{BtnGetMAC, setup_.shapes[LampMacGet - 1]}}), 2, 0, 1,
        4);
}

void ConfigurationPages::connectButtons() {
    // Each handler is a member pointer captured by value, so each lambda calls its own method on
    // this.
    const std::pair<QPushButton *, void (ConfigurationPages::*)()> handlers[] = {
        {BtnGetCfg, &ConfigurationPages::BtnGetCfgClick},
        {BtnSendCfg, &ConfigurationPages::BtnSendCfgClick},
        {BtnGetUpdConfig, &ConfigurationPages::BtnGetUpdConfigClick},
        {BtnSendUpdConfig, &ConfigurationPages::BtnSendUpdConfigClick},
        {BtnGetParam, &ConfigurationPages::BtnGetParamClick},
        {BtnSendParam, &ConfigurationPages::BtnSendParamClick},
        {BtnGetWlanConfig, &ConfigurationPages::BtnGetWlanConfigClick},
        {BtnSendWlanConfig, &ConfigurationPages::BtnSendWlanConfigClick},
        {BtnGetMAC, &ConfigurationPages::BtnGetMACClick},
    };
    // Every handler runs inside dialogs::ErrorReport::guard, which receives the util::Error that
    // byteFromText and library() throw.
    for (const auto &[b, handler] : handlers)
        connect(b, &QPushButton::clicked, this,
                [this, handler] { dialogs::ErrorReport::guard([&] { (this->*handler)(); }); });
}

std::optional<int32_t> ConfigurationPages::sourceOf(Group group) const {
    return sources_[static_cast<int>(group)];
}

QLabel *ConfigurationPages::sourceLabel(Group group) const {
    return sourceLabels_[static_cast<int>(group)];
}

std::optional<int32_t> ConfigurationPages::chosenTerminal() const {
    // Any negative selection counts as none chosen, and terminal 0 is a valid choice. After the
    // message, callers return without lighting a lamp or sending.
    if (selected_ >= 0)
        return selected_;
    dialogs::messages().messageBox(QCoreApplication::applicationName(),
                                   setup_.stlang->chooseterminal, dialogs::BoxIcon::Information);
    return std::nullopt;
}

terminal::TerminalLibrary &ConfigurationPages::library() const {
    // An empty library function and one that returns null both end in the noLibrary error.
    terminal::TerminalLibrary *library = setup_.library ? setup_.library() : nullptr;
    if (!library)
        throw util::Error(texts_.noLibrary);
    return *library;
}

void ConfigurationPages::setLamp(int shape, LampColor color) {
    setup_.lamps->setColor(shape, color);
}

// Without a terminalName function the identifier is shown as a number, e.g. 12 as "12".
QString ConfigurationPages::nameOf(int32_t terminal) const {
    return setup_.terminalName ? setup_.terminalName(terminal) : QString::number(terminal);
}

// Keeps the name as it is now, so a later rename does not change the line, and then refreshes the
// group's line.
void ConfigurationPages::setSource(Group group, int32_t terminal) {
    sources_[static_cast<int>(group)] = terminal;
    sourceNames_[static_cast<int>(group)] = nameOf(terminal);
    showSource(group);
}

void ConfigurationPages::showSource(Group group) {
    // Until the group has a source its label is left as it is.
    if (sourceOf(group))
        sourceLabel(group)->setText(texts_.sourceLine.arg(sourceNames_[static_cast<int>(group)]));
}

bool ConfigurationPages::ethernetMayGoTo(int32_t target) const {
    const std::optional<int32_t> source = sourceOf(Group::Ethernet);
    // No question is asked when the values were never read or sent, or when they belong to the
    // target already. Values read from terminal 3 go straight to 3, but sending them to 5 needs
    // confirmation first.
    if (!source || *source == target)
        return true;
    // Joins two lines with CRLF: the first names the terminal the values came from, the second the
    // target.
    const QString question = texts_.ethernetRead.arg(nameOf(*source)) + QStringLiteral("\r\n") +
                             texts_.ethernetSend.arg(nameOf(target));
    return dialogs::messages().ConfirmacaoAtencao(question, texts_.sendButton, texts_.cancelButton);
}

void ConfigurationPages::BtnGetCfgClick() {
    if (const auto t = chosenTerminal()) {
        // The lamp turns yellow as the request goes out; the reply comes back through the poller
        // to ConfigReceived.
        setLamp(LampConfigGet, LampColor::Yellow);
        library().bPedeConfig(*t);
    }
}

void ConfigurationPages::BtnSendCfgClick() {
    const auto t = chosenTerminal();
    if (!t)
        return;
    // Built before ethernetMayGoTo, so a display time outside 0 to 255 is refused before the
    // operator is asked anything.
    const EthernetSettings s{
        Edit16->text(), Edit17->text(),
        Edit18->text(), Edit19->text(),
        Edit20->text(), Edit22->text(),
        Edit23->text(), byteFromText(Edit21->text(), LabTimeExi->text(), texts_.refusals)};
    if (!ethernetMayGoTo(*t))
        return;
    // The group's source becomes the target only after the send call returns.
    library().bMandaConfig(configRecord(*t, s));
    setSource(Group::Ethernet, *t);
}

void ConfigurationPages::BtnGetUpdConfigClick() {
    if (const auto t = chosenTerminal()) {
        setLamp(LampUpdConfigGet, LampColor::Yellow);
        library().bPedeUpdConfig(*t);
    }
}

void ConfigurationPages::BtnSendUpdConfigClick() {
    const auto t = chosenTerminal();
    if (!t)
        return;
    const TUpdConfigRec record =
        updConfigRecord(*t, {Edit10->text(), Edit11->text(), Edit12->text(), Edit13->text(),
                             Edit14->text(), Edit15->text()});
    setLamp(LampUpdConfigSend, LampColor::Yellow);
    library().bMandaUpdConfig(record);
    setSource(Group::Update, *t);
}

void ConfigurationPages::BtnGetParamClick() {
    if (const auto t = chosenTerminal()) {
        setLamp(LampParamGet, LampColor::Yellow);
        library().bPedeParam(*t);
    }
}

void ConfigurationPages::BtnSendParamClick() {
    const auto t = chosenTerminal();
    if (!t)
        return;
    // The Extras record is built straight from the two check boxes, which cannot be refused.
    library().bMandaParam(paramRecord(*t, {CBdynamicip->isChecked(), CBfindserver->isChecked()}));
    setLamp(LampParamSend, LampColor::Yellow);
    setSource(Group::Extras, *t);
}

void ConfigurationPages::BtnGetWlanConfigClick() {
    if (const auto t = chosenTerminal()) {
        setLamp(LampWlanGet, LampColor::Yellow);
        library().bPedeWlanConfig(*t);
    }
}

void ConfigurationPages::BtnSendWlanConfigClick() {
    const auto t = chosenTerminal();
    if (!t)
        return;
    WifiSettings s;
    s.WifiEnabled = GrpEnbWiFi->itemIndex();
    s.WifiMode = GrpModeWiFi->itemIndex();
    s.SSID = EDssid->text();
    // The channel is the one value here that can be refused, and that happens before the lamp
    // turns yellow or anything is sent. A radio group with no item chosen gives -1, which goes out
    // as 255.
    s.Channel = byteFromText(CBchannel->currentText(), LabChanWiFi->text(), texts_.refusals);
    s.UseWEP = GrpWEPWiFi->itemIndex();
    s.WEPKey = EDwepkey->text();
    const TWlanConfigRec record = wlanConfigRecord(*t, s);
    setLamp(LampWlanSend, LampColor::Yellow);
    library().bMandaWlanConfig(record);
    setSource(Group::WiFi, *t);
}

void ConfigurationPages::BtnGetMACClick() {
    if (const auto t = chosenTerminal()) {
        setLamp(LampMacGet, LampColor::Yellow);
        // The interface code comes from the chosen item: 0 or 1 as they are, "Atual" as 9.
        library().bPedeMacAddr(*t, macInterfaceCode(GrpIFace->itemIndex()));
    }
}

void ConfigurationPages::ParamReceived(const TParamRec &record) {
    const ExtraSettings s = extraSettings(record);
    CBdynamicip->setChecked(s.DynamicIP);
    CBfindserver->setChecked(s.FindServer);
    // The group now names the terminal that sent the record, which need not be the selected one.
    setSource(Group::Extras, record.Terminal);
}

void ConfigurationPages::UpdConfigReceived(const TUpdConfigRec &record) {
    const UpdateSettings s = updateSettings(record);
    TypingLimit::showWhole(Edit10, s.Gateway);
    TypingLimit::showWhole(Edit11, s.NameServer);
    TypingLimit::showWhole(Edit12, s.TCName);
    TypingLimit::showWhole(Edit13, s.UpdServer);
    TypingLimit::showWhole(Edit14, s.UpdUser);
    TypingLimit::showWhole(Edit15, s.UpdPass);
    setSource(Group::Update, record.Terminal);
}

void ConfigurationPages::WlanConfigReceived(const TWlanConfigRec &record) {
    const WifiSettings s = wifiSettings(record);
    GrpEnbWiFi->setItemIndex(s.WifiEnabled);
    GrpModeWiFi->setItemIndex(s.WifiMode);
    TypingLimit::showWhole(EDssid, s.SSID);
    // The channel goes into the edit text as a number, even one outside the 1 to 11 list.
    CBchannel->setEditText(QString::number(s.Channel));
    GrpWEPWiFi->setItemIndex(s.UseWEP);
    TypingLimit::showWhole(EDwepkey, s.WEPKey);
    setSource(Group::WiFi, record.Terminal);
}

void ConfigurationPages::MacAddrReceived(const TMacAddrRec &record) {
    const MacAddress mac = macAddress(record);
    EDmacaddr->setText(mac.MacAddr);
    // Only interfaces 0 and 1 produce a text, so any other value leaves EDiface unchanged. The MAC
    // address above is always replaced.
    if (const auto text =
            interfaceText(mac.Interface, {GrpIFace->itemText(0), GrpIFace->itemText(1)}))
        EDiface->setText(*text);
    setSource(Group::MAC, record.Terminal);
}

void ConfigurationPages::ConfigReceived(const TConfigRec &record) {
    const EthernetSettings s = ethernetSettings(record);
    TypingLimit::showWhole(Edit16, s.ServerIP);
    TypingLimit::showWhole(Edit17, s.TerminalIP);
    TypingLimit::showWhole(Edit18, s.NetMask);
    TypingLimit::showWhole(Edit19, s.Text1);
    TypingLimit::showWhole(Edit20, s.Text2);
    TypingLimit::showWhole(Edit22, s.Text3);
    TypingLimit::showWhole(Edit23, s.Text4);
    // The display-time byte is shown in decimal, e.g. byte 15 as "15".
    TypingLimit::showWhole(Edit21, QString::number(s.DisplayTime));
    setSource(Group::Ethernet, record.Terminal);
}

} // namespace admin
