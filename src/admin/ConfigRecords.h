#pragma once
// The terminal configuration records TConfigRec, TUpdConfigRec, TParamRec,
// TWlanConfigRec and TMacAddrRec to and from the values the console's groups
// show. Texts are windows-1252 in fixed fields, written in offset order: a
// text that fills its whole field keeps no NUL, and none is ever written past
// its field.

#include "admin/RefusalTexts.h"
#include "termlib.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace admin {

// A whole number typed into a box whose value goes into one byte of a record.
// Raises util::Error with `refusals.notByte`, naming the box (by its caption)
// and the range, when the text is not a whole number from 0 to 255.
uint8_t byteFromText(const QString &text, const QString &boxCaption, const RefusalTexts &refusals);

// Group "Ethernet" (TConfigRec).
struct EthernetSettings {
    QString ServerIP;
    QString TerminalIP;
    QString NetMask;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    uint8_t DisplayTime = 0;
};
TConfigRec configRecord(int32_t terminal, const EthernetSettings &settings);
EthernetSettings ethernetSettings(const TConfigRec &record);

// Group "Configuration" (TUpdConfigRec).
struct UpdateSettings {
    QString Gateway;
    QString NameServer;
    QString TCName;
    QString UpdServer;
    QString UpdUser;
    QString UpdPass;
};
TUpdConfigRec updConfigRecord(int32_t terminal, const UpdateSettings &settings);
UpdateSettings updateSettings(const TUpdConfigRec &record);

// Group "Extras" (TParamRec): any non-zero byte reads as ticked.
struct ExtraSettings {
    bool DynamicIP = false;
    bool FindServer = false;
};
TParamRec paramRecord(int32_t terminal, const ExtraSettings &settings);
ExtraSettings extraSettings(const TParamRec &record);

// Group "WiFi" (TWlanConfigRec). The three switches are radio-group item
// indexes, -1 while no item is chosen (sent as 255); a received byte beyond
// the last item chooses the last item.
struct WifiSettings {
    static constexpr int LastItem = 1; // each switch has two items

    int WifiEnabled = -1;
    int WifiMode = -1;
    QString SSID;
    uint8_t Channel = 1;
    int UseWEP = -1;
    QString WEPKey;
};
TWlanConfigRec wlanConfigRecord(int32_t terminal, const WifiSettings &settings);
WifiSettings wifiSettings(const TWlanConfigRec &record);

// Group "MAC Address" (TMacAddrRec), which is only read.
struct MacAddress {
    uint8_t Interface = 0;
    QString MacAddr;
};
MacAddress macAddress(const TMacAddrRec &record);

// The interface code bPedeMacAddr is asked with for an item of GrpIFace:
// the item index, except "Current" (item 2), which asks with 9.
int32_t macInterfaceCode(int itemIndex);

// EDiface's text for a received interface, from GrpIFace's item texts:
// "0: " and item 0 for wired, "1: " and item 1 for wireless; nothing for any
// other value, which leaves the box as it was.
std::optional<QString> interfaceText(uint8_t interface, const std::array<QString, 2> &itemTexts);

} // namespace admin
