/*
 * Converts between the console's settings structs and the fixed-layout terminal records, field by
 * field. Each record builder zeroes a record, stamps the terminal number and copies texts through
 * putText and numbers as they are; each reader does the reverse through getText. Radio-group
 * indexes pass through itemByte and itemIndex so a byte read back always names an existing item.
 * byteFromText is where a typed number is checked before it becomes a record byte.
 */
#include "ConfigRecords.h"

#include "admin/Tc501Settings.h"
#include "util/Ansi.h"
#include "util/Error.h"

#include <algorithm>

namespace admin {

namespace {

// Fills a whole text field: as much of the text as fits, then a NUL only
// when there is room for it.
template <std::size_t N> void putText(char (&field)[N], const QString &text) {
    util::toAnsiField(text, field, N, false);
}

// N comes from the array's type, so the read is bounded by the field whatever bytes it holds.
template <std::size_t N> QString getText(const char (&field)[N]) {
    return util::fromAnsiField(field, N);
}

// A radio group's item index in its byte: the low 8 bits, so -1 is 255.
uint8_t itemByte(int index) {
    return static_cast<uint8_t>(index & 0xFF);
}

// Clamps only from above. With lastItem 1, the byte 255 that an unchosen group (-1) was sent as
// reads back as item 1, not as -1.
int itemIndex(uint8_t byte, int lastItem) {
    return std::min<int>(byte, lastItem);
}

// Makes a caption fit into a sentence. "&Time Exib:" becomes "Time Exib": every ampersand goes,
// then any trailing colons, then the outer spaces.
QString withoutAccelerator(QString caption) {
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

} // namespace

uint8_t byteFromText(const QString &text, const QString &boxCaption, const RefusalTexts &refusals) {
    const std::optional<int> value = parseInteger(text);
    // "256", "-1" and text that parseInteger rejects all reach the throw; "12" becomes the byte
    // 12.
    if (!value || *value < 0 || *value > 255)
        throw util::Error(refusals.notByte.arg(withoutAccelerator(boxCaption), text));
    return static_cast<uint8_t>(*value);
}

TConfigRec configRecord(int32_t terminal, const EthernetSettings &s) {
    // Value-initialization zeroes every byte first, so a field or text tail not written below is
    // sent as zero.
    TConfigRec r{};
    r.Terminal = terminal;
    putText(r.ServerIP, s.ServerIP);
    putText(r.TerminalIP, s.TerminalIP);
    putText(r.NetMask, s.NetMask);
    putText(r.Text1, s.Text1);
    putText(r.Text2, s.Text2);
    putText(r.Text3, s.Text3);
    putText(r.Text4, s.Text4);
    r.DisplayTime = s.DisplayTime;
    return r;
}

EthernetSettings ethernetSettings(const TConfigRec &r) {
    return {getText(r.ServerIP), getText(r.TerminalIP), getText(r.NetMask), getText(r.Text1),
            getText(r.Text2),    getText(r.Text3),      getText(r.Text4),   r.DisplayTime};
}

TUpdConfigRec updConfigRecord(int32_t terminal, const UpdateSettings &s) {
    TUpdConfigRec r{};
    r.Terminal = terminal;
    putText(r.Gateway, s.Gateway);
    putText(r.NameServer, s.NameServer);
    putText(r.TCName, s.TCName);
    putText(r.UpdServer, s.UpdServer);
    putText(r.UpdUser, s.UpdUser);
    putText(r.UpdPass, s.UpdPass);
    return r;
}

UpdateSettings updateSettings(const TUpdConfigRec &r) {
    return {getText(r.Gateway),   getText(r.NameServer), getText(r.TCName),
            getText(r.UpdServer), getText(r.UpdUser),    getText(r.UpdPass)};
}

TParamRec paramRecord(int32_t terminal, const ExtraSettings &s) {
    TParamRec r{};
    r.Terminal = terminal;
    // Written as 1 or 0; extraSettings reads any byte above zero as ticked.
    r.DynamicIP = s.DynamicIP ? 1 : 0;
    r.FindServer = s.FindServer ? 1 : 0;
    return r;
}

ExtraSettings extraSettings(const TParamRec &r) {
    return {r.DynamicIP > 0, r.FindServer > 0};
}

TWlanConfigRec wlanConfigRecord(int32_t terminal, const WifiSettings &s) {
    TWlanConfigRec r{};
    r.Terminal = terminal;
    r.WifiEnabled = itemByte(s.WifiEnabled);
    r.WifiMode = itemByte(s.WifiMode);
    putText(r.SSID, s.SSID);
    r.Channel = s.Channel;
    r.UseWEP = itemByte(s.UseWEP);
    putText(r.WEPKey, s.WEPKey);
    return r;
}

WifiSettings wifiSettings(const TWlanConfigRec &r) {
    WifiSettings s;
    s.WifiEnabled = itemIndex(r.WifiEnabled, WifiSettings::LastItem);
    s.WifiMode = itemIndex(r.WifiMode, WifiSettings::LastItem);
    s.SSID = getText(r.SSID);
    s.Channel = r.Channel;
    s.UseWEP = itemIndex(r.UseWEP, WifiSettings::LastItem);
    s.WEPKey = getText(r.WEPKey);
    return s;
}

MacAddress macAddress(const TMacAddrRec &r) {
    return {r.Interface, getText(r.MacAddr)};
}

int32_t macInterfaceCode(int itemIndex) {
    constexpr int Current = 2;
    constexpr int32_t CurrentCode = 9;
    // Items 0 and 1 pass through, and so does -1 while no item is chosen; only item 2 becomes 9.
    return itemIndex == Current ? CurrentCode : itemIndex;
}

std::optional<QString> interfaceText(uint8_t interface, const std::array<QString, 2> &itemTexts) {
    // The size check keeps the index in range: 0 gives "0: " plus item 0's text, while 2 or more
    // gives nothing.
    if (interface >= itemTexts.size())
        return std::nullopt;
    return QString::number(interface) + QStringLiteral(": ") + itemTexts[interface];
}

} // namespace admin
