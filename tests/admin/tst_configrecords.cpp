// The configuration records without a window: every field at its offset,
// texts in windows-1252 that never pass their fields, radio-group bytes, and
// the numbers that must fit their byte.

#include "admin/ConfigRecords.h"
#include "admin/LanguageTexts.h"
#include "util/Error.h"

#include <QTest>
#include <cstring>

using namespace admin;

namespace {

// Checks the conversions between the admin settings structures and the fixed-size terminal
// records, without any widget. sentRecordBytes builds a record with configRecord, updConfigRecord,
// paramRecord or wlanConfigRecord. It compares the record's raw bytes, taken by bytesOf, with a
// template that Bytes fills field by field at each offset. receivedRecords works the other way: it
// picks the record type from the byte count, copies the bytes in with recordOf, converts them with
// the matching settings function and compares the fields as strings from described. The last two
// tests cover byteFromText's 0 to 255 range and its refusal text, and how MAC interface items map
// to codes and shown texts.
template <class Record> QByteArray bytesOf(const Record &record) {
    return QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
}

// Copies the first sizeof(Record) bytes into a default-constructed record, so the caller must pass
// at least that many. receivedRecords makes sure of this by choosing Record from the array's size.
template <class Record> Record recordOf(const QByteArray &bytes) {
    Record record;
    std::memcpy(&record, bytes.constData(), sizeof record);
    return record;
}

// The bytes of a record: zero but for what is put in at its offset.
class Bytes {
public:
    // Starts from size zero bytes and writes terminal into bytes 0 to 3, lowest byte first, so
    // 1884 gives 5C 07 00 00. Every record in these tests begins with this 4-byte terminal number.
    Bytes(int size, int32_t terminal)
        : bytes_(size, '\0') {
        for (int i = 0; i < 4; ++i)
            bytes_[i] = static_cast<char>(static_cast<uint32_t>(terminal) >> (8 * i));
    }
    // Overwrites text.size() bytes from offset without changing the array's size. A text that
    // reaches its field's end therefore leaves no NUL there, and the bytes after it stay zero.
    Bytes &text(int offset, const QByteArray &text) {
        bytes_.replace(offset, text.size(), text);
        return *this;
    }
    // Sets a single byte, for the one-byte fields such as display time, channel, flags and
    // radio-group items.
    Bytes &byte(int offset, uint8_t value) {
        bytes_[offset] = static_cast<char>(value);
        return *this;
    }
    operator QByteArray() const { return bytes_; }

private:
    QByteArray bytes_;
};

QString repeated(char c, int n) {
    return QString(n, QLatin1Char(c));
}

// Lists the Ethernet settings in the order the received rows give them, with the display time as
// decimal text.
QStringList described(const EthernetSettings &s) {
    return {s.ServerIP, s.TerminalIP, s.NetMask, s.Text1,
            s.Text2,    s.Text3,      s.Text4,   QString::number(s.DisplayTime)};
}

QStringList described(const UpdateSettings &s) {
    return {s.Gateway, s.NameServer, s.TCName, s.UpdServer, s.UpdUser, s.UpdPass};
}

// Shows each flag only as ticked or unticked, so the rows check whether a byte was read as set,
// not which byte it was.
QStringList described(const ExtraSettings &s) {
    return {s.DynamicIP ? QStringLiteral("ticked") : QStringLiteral("unticked"),
            s.FindServer ? QStringLiteral("ticked") : QStringLiteral("unticked")};
}

// Radio-group bytes and the channel appear as plain numbers, so a row can show which item a
// received byte became.
QStringList described(const WifiSettings &s) {
    return {QString::number(s.WifiEnabled), QString::number(s.WifiMode), s.SSID,
            QString::number(s.Channel),     QString::number(s.UseWEP),   s.WEPKey};
}

QStringList described(const MacAddress &m) {
    return {QString::number(m.Interface), m.MacAddr};
}

} // namespace

class TestConfigRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The Ethernet record is 159 bytes: the terminal number, seven 22-byte texts from offset 4 to
    // 157, and the display time at 158.
    void sentRecordBytes_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("expected");

        const EthernetSettings ethernet{
            QStringLiteral("192.168.0.10"),  QStringLiteral("192.168.0.20"),
            QStringLiteral("255.255.255.0"), QStringLiteral("Consulte aqui"),
            QStringLiteral("o seu preço"),   QStringLiteral("Passe o produto"),
            QStringLiteral("no leitor €"),   4};
        // Accented letters and the euro sign become one windows-1252 byte each, so every text
        // still fits the 22 bytes that start at 4, 26, 48 and so on.
        QTest::newRow("Ethernet, every field") << bytesOf(configRecord(1884, ethernet))
                                               << QByteArray(Bytes(159, 1884)
                                                                 .text(4, "192.168.0.10")
                                                                 .text(26, "192.168.0.20")
                                                                 .text(48, "255.255.255.0")
                                                                 .text(70, "Consulte aqui")
                                                                 .text(92, "o seu pre\xe7o")
                                                                 .text(114, "Passe o produto")
                                                                 .text(136, "no leitor \x80")
                                                                 .byte(158, 4));
        // 21 bytes keep their NUL, 22 fill the field, 30 are cut at 22.
        const EthernetSettings edges{{},
                                     {},
                                     {},
                                     repeated('a', 21),
                                     repeated('b', 22),
                                     repeated('c', 30),
                                     QStringLiteral("“fim”"),
                                     255};
        // Empty settings leave their fields zero. The quoted text becomes its windows-1252 bytes,
        // and display time 255 fills its byte without overflow.
        QTest::newRow("Ethernet, texts at and past their fields")
            << bytesOf(configRecord(7, edges))
            << QByteArray(Bytes(159, 7)
                              .text(70, QByteArray(21, 'a'))
                              .text(92, QByteArray(22, 'b'))
                              .text(114, QByteArray(22, 'c'))
                              .text(136, "\x93"
                                         "fim\x94")
                              .byte(158, 255));

        // The update record is 214 bytes: the terminal number, three 22-byte fields at 4, 26 and
        // 48, the 100-byte update server from 70 to 169, then the user at 170 and the password
        // from 192 to 213.
        const UpdateSettings update{
            QStringLiteral("192.168.0.1"), QStringLiteral("8.8.8.8"),
            QStringLiteral("Caixa 3"),     QStringLiteral("ftp://atualiza.loja.com.br/tc"),
            QStringLiteral("instalador"),  QStringLiteral("senha")};
        QTest::newRow("Configuration, every field")
            << bytesOf(updConfigRecord(1884, update))
            << QByteArray(Bytes(214, 1884)
                              .text(4, "192.168.0.1")
                              .text(26, "8.8.8.8")
                              .text(48, "Caixa 3")
                              .text(70, "ftp://atualiza.loja.com.br/tc")
                              .text(170, "instalador")
                              .text(192, "senha"));
        // A server of exactly 100 characters fills its field with no NUL, and the user that starts
        // at 170 is left as given.
        const UpdateSettings fullServer{{}, {}, {}, repeated('s', 100), QStringLiteral("op"), {}};
        QTest::newRow("Configuration, 100-character update server")
            << bytesOf(updConfigRecord(2, fullServer))
            << QByteArray(Bytes(214, 2).text(70, QByteArray(100, 's')).text(170, "op"));
        // One character more is cut to the same 100 bytes, so this row expects the same template
        // as the row before.
        const UpdateSettings longServer{{}, {}, {}, repeated('s', 101), QStringLiteral("op"), {}};
        QTest::newRow("Configuration, 101-character update server")
            << bytesOf(updConfigRecord(2, longServer))
            << QByteArray(Bytes(214, 2).text(70, QByteArray(100, 's')).text(170, "op"));

        // The extras record is six bytes: the terminal number, then DynamicIP at 4 and FindServer
        // at 5, 1 when ticked and 0 when not.
        QTest::newRow("Extras, both ticked") << bytesOf(paramRecord(3, {true, true}))
                                             << QByteArray(Bytes(6, 3).byte(4, 1).byte(5, 1));
        QTest::newRow("Extras, find server only")
            << bytesOf(paramRecord(3, {false, true})) << QByteArray(Bytes(6, 3).byte(5, 1));

        // The WiFi record is 52 bytes: enabled at 4, mode at 5, SSID from 6 to 27, channel at 28,
        // WEP at 29 and key from 30 to 51. Mode 0 stays zero in the template.
        WifiSettings wifi;
        wifi.WifiEnabled = 1;
        wifi.WifiMode = 0;
        wifi.SSID = QStringLiteral("Loja-Centro");
        wifi.Channel = 6;
        wifi.UseWEP = 1;
        wifi.WEPKey = QStringLiteral("chave");
        QTest::newRow("WiFi, every field") << bytesOf(wlanConfigRecord(1884, wifi))
                                           << QByteArray(Bytes(52, 1884)
                                                             .byte(4, 1)
                                                             .text(6, "Loja-Centro")
                                                             .byte(28, 6)
                                                             .byte(29, 1)
                                                             .text(30, "chave"));
        // Settings with no radio item picked are expected to send 255 for enabled, mode and WEP,
        // and channel 1.
        QTest::newRow("WiFi, no item ever chosen")
            << bytesOf(wlanConfigRecord(5, WifiSettings{}))
            << QByteArray(Bytes(52, 5).byte(4, 255).byte(5, 255).byte(28, 1).byte(29, 255));
        // An SSID and a key of 22 characters each fill their field exactly, with no NUL before the
        // channel byte at 28 or at the record's end.
        WifiSettings ssid22;
        ssid22.SSID = repeated('x', 22);
        ssid22.WEPKey = repeated('k', 22);
        QTest::newRow("WiFi, SSID and key of 22") << bytesOf(wlanConfigRecord(5, ssid22))
                                                  << QByteArray(Bytes(52, 5)
                                                                    .byte(4, 255)
                                                                    .byte(5, 255)
                                                                    .text(6, QByteArray(22, 'x'))
                                                                    .byte(28, 1)
                                                                    .byte(29, 255)
                                                                    .text(30, QByteArray(22, 'k')));
        WifiSettings ssid30 = ssid22;
        ssid30.SSID = repeated('x', 30);
        ssid30.WEPKey = repeated('k', 30);
        // Texts of 30 are cut to 22, so this record must match the 22-character one byte for byte.
        QTest::newRow("WiFi, SSID and key of 30")
            << bytesOf(wlanConfigRecord(5, ssid30)) << bytesOf(wlanConfigRecord(5, ssid22));
    }

    void sentRecordBytes() {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, expected);
        // The sizes are compared first so that a record of the wrong length fails with a plain
        // count. The space-separated hex then shows the differing offset.
        QCOMPARE(sent.size(), expected.size());
        QCOMPARE(sent.toHex(' '), expected.toHex(' '));
    }

    void receivedRecords_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("values");

        // A windows-1252 byte reads back as its letter, zero fields read as empty strings, and
        // display time 4 reads as 4.
        QTest::newRow("Ethernet, display time 4")
            << QByteArray(Bytes(159, 9)
                              .text(4, "10.0.0.1")
                              .text(26, "10.0.0.2")
                              .text(48, "255.0.0.0")
                              .text(70, "Pre\xe7o")
                              .text(136, "fim")
                              .byte(158, 4))
            << QStringList{"10.0.0.1", "10.0.0.2", "255.0.0.0", "Preço", "", "", "fim", "4"};
        // A field filled to its 22 bytes with no NUL must end at the field's end and not run on
        // into the "next" stored at 92.
        QTest::newRow("Ethernet, a text without NUL")
            << QByteArray(Bytes(159, 9).text(70, QByteArray(22, 'a')).text(92, "next"))
            << QStringList{"", "", "", repeated('a', 22), "next", "", "", "0"};
        // The server is read only up to its 100th byte, so "op" at 170 stays the user's value.
        QTest::newRow("Configuration, 100-character server without NUL")
            << QByteArray(
                   Bytes(214, 9).text(48, "TC-01").text(70, QByteArray(100, 's')).text(170, "op"))
            << QStringList{"", "", "TC-01", repeated('s', 100), "op", ""};
        // The password is the record's last 22 bytes, so reading it with no NUL must stop at the
        // record's end.
        QTest::newRow("Configuration, password to the record's end")
            << QByteArray(Bytes(214, 9).text(192, QByteArray(22, 'p')))
            << QStringList{"", "", "", "", "", repeated('p', 22)};
        QTest::newRow("Extras, DynamicIP 2")
            << QByteArray(Bytes(6, 9).byte(4, 2)) << QStringList{"ticked", "unticked"};
        QTest::newRow("Extras, FindServer 255")
            << QByteArray(Bytes(6, 9).byte(5, 255)) << QStringList{"unticked", "ticked"};
        QTest::newRow("WiFi, every field")
            << QByteArray(Bytes(52, 9).byte(4, 1).text(6, "Loja").byte(28, 11).byte(29, 0).text(
                   30, "chave"))
            << QStringList{"1", "0", "Loja", "11", "0", "chave"};
        // Bytes past the last radio item read as item 1, while the channel keeps the number it
        // had, 200 here.
        QTest::newRow("WiFi, items past the last")
            << QByteArray(Bytes(52, 9).byte(4, 255).byte(5, 2).byte(28, 200).byte(29, 7))
            << QStringList{"1", "1", "", "200", "1", ""};
        QTest::newRow("WiFi, SSID and key of 22 without NUL")
            << QByteArray(Bytes(52, 9)
                              .text(6, QByteArray(22, 'x'))
                              .byte(28, 3)
                              .text(30, QByteArray(22, 'k')))
            << QStringList{"0", "0", repeated('x', 22), "3", "0", repeated('k', 22)};
        // The MAC text runs 17 bytes, from 5 to 21, which is the record's end, and is read without
        // any NUL after it.
        QTest::newRow("MAC, 17 characters to the record's end")
            << QByteArray(Bytes(22, 9).byte(4, 1).text(5, "02:5C:01:00:00:07"))
            << QStringList{"1", "02:5C:01:00:00:07"};
    }

    void receivedRecords() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, values);
        QStringList shown;
        // Picks the record type from the byte count, so the five record sizes must all differ. A
        // row of any other size fails.
        switch (bytes.size()) {
        case sizeof(TConfigRec):
            shown = described(ethernetSettings(recordOf<TConfigRec>(bytes)));
            break;
        case sizeof(TUpdConfigRec):
            shown = described(updateSettings(recordOf<TUpdConfigRec>(bytes)));
            break;
        case sizeof(TParamRec):
            shown = described(extraSettings(recordOf<TParamRec>(bytes)));
            break;
        case sizeof(TWlanConfigRec):
            shown = described(wifiSettings(recordOf<TWlanConfigRec>(bytes)));
            break;
        case sizeof(TMacAddrRec):
            shown = described(macAddress(recordOf<TMacAddrRec>(bytes)));
            break;
        default:
            QFAIL("no record of that size");
        }
        QCOMPARE(shown, values);
    }

    void numbersForOneByte_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: refused
        QTest::newRow("4") << "4" << 4;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("255") << "255" << 255;
        // Spaces around the digits are accepted. 256 and -1 fall outside the byte, and the empty,
        // letter and decimal texts are not whole numbers.
        QTest::newRow("spaces around") << " 7 " << 7;
        QTest::newRow("256") << "256" << -1;
        QTest::newRow("300") << "300" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("decimal") << "4.5" << -1;
    }

    void numbersForOneByte() {
        QFETCH(QString, text);
        QFETCH(int, value);
        // The refusal texts come from a default LanguageTexts, and these expected messages are in
        // English.
        const RefusalTexts english = LanguageTexts().refusals();
        if (value >= 0) {
            QCOMPARE(int(byteFromText(text, QStringLiteral("Time Exib"), english)), value);
            return;
        }
        try {
            // The label is given as a button caption with an ampersand. The expected message shows
            // it without the ampersand and followed by a single colon.
            byteFromText(text, QStringLiteral("&Canal:"), english);
            QFAIL("accepted");
        } catch (const util::Error &e) {
            QCOMPARE(e.text(), QStringLiteral("Canal: \"%1\" is not a whole number from 0 to 255. "
                                              "Nothing was sent.")
                                   .arg(text));
        }
    }

    // Each row gives a GrpIFace item, the interface code requested for it, and the text shown when
    // a received record carries that interface byte.
    void macInterface_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("received"); // EDiface's text for Interface = item
        QTest::newRow("Wired") << 0 << 0 << "0: Cabo";
        QTest::newRow("Wireless") << 1 << 1 << "1: Sem fio";
        // Item 2, Current, requests code 9. Bytes 2 and 255 have no text, so the shown value would
        // stay as it was.
        QTest::newRow("Current") << 2 << 9 << "(unchanged)";
        QTest::newRow("255") << 255 << 255 << "(unchanged)";
    }

    void macInterface() {
        QFETCH(int, item);
        QFETCH(int, code);
        QFETCH(QString, received);
        // interfaceText gives the number, a colon and the item's text only for 0 and 1, and no
        // value for any other byte.
        QCOMPARE(macInterfaceCode(item), code);
        const auto text = interfaceText(static_cast<uint8_t>(item),
                                        {QStringLiteral("Cabo"), QStringLiteral("Sem fio")});
        QCOMPARE(text.value_or(QStringLiteral("(unchanged)")), received);
    }
};

QTEST_GUILESS_MAIN(TestConfigRecords)
#include "tst_configrecords.moc"
