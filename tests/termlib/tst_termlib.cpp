// The terminal library for real: started on loopback and driven through its
// 34 operations by test terminals and by the terminal simulator.

#include "Bitmap.h"
#include "BmpFixture.h"
#include "Protocol.h"
#include "TestFiles.h"
#include "TestNetwork.h"
#include "TestTerminal.h"
#include "termlib.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

using namespace testing_support;
namespace proto = termlib::protocol;

using testing_support::binPath;

namespace {

// Reads the table of connected terminals into a copy first filled with 0xAB bytes, so any field
// that GetTabConectados leaves unwritten shows up as that pattern rather than as a zero that could
// pass a check by chance.
TTABSOCK table() {
    TTABSOCK t;
    std::memset(&t, 0xAB, sizeof t);
    GetTabConectados(&t, 1);
    return t;
}

// Returns the index of the first of the TL_MAX_SLOTS entries in TabSock that holds this
// identifier, or -1 when no entry does; the tests use that index to read the same slot in TabUID.
int slotOf(const TTABSOCK &t, int32_t terminal) {
    for (int i = 0; i < TL_MAX_SLOTS; ++i)
        if (t.TabSock[i] == terminal)
            return i;
    return -1;
}

// True while the terminal appears in a fresh read of the table; each call reads the table again,
// so a test can poll it through waitUntil.
bool listed(int32_t terminal) {
    return slotOf(table(), terminal) >= 0;
}

// Formats an address with TCinet_ntoa into a buffer first filled with 'x', so bytes the call did
// not write are easy to spot in a failed comparison.
QByteArray addressText(uint32_t address) {
    char text[TL_ADDRESS_SIZE];
    std::memset(text, 'x', sizeof text);
    TCinet_ntoa(address, text);
    return QByteArray(text);
}

// One entry taken from the bar code or card code queue; buffer holds the text as the library wrote
// it into a TL_CODE_BUFFER_SIZE area.
struct Code {
    int32_t terminal = 0;
    int32_t kind = 0;
    int32_t count = 0;
    QByteArray buffer;
};

// Polls bReceiveBarcode until it returns true or the timeout passes; the buffer starts as 0xEE
// bytes, so a test can tell which bytes the library wrote, such as the closing NUL of the longest
// code.
std::optional<Code> nextBarcode(std::chrono::milliseconds timeout = 3000ms) {
    Code c;
    c.buffer = QByteArray(TL_CODE_BUFFER_SIZE, '\xEE');
    if (!waitUntil([&] { return bReceiveBarcode(&c.terminal, &c.kind, c.buffer.data(), &c.count); },
                   timeout))
        return std::nullopt;
    return c;
}

// Same as nextBarcode for the card code queue, with the default wait of waitUntil; there the code
// text starts at byte 0, with no kind byte in front.
std::optional<Code> nextCardCode() {
    Code c;
    c.buffer = QByteArray(TL_CODE_BUFFER_SIZE, '\xEE');
    if (!waitUntil([&] { return bReceiveCardCode(&c.terminal, c.buffer.data(), &c.count); }))
        return std::nullopt;
    return c;
}

// Waits for the next terminal reply from GetResponseCtr and gives back the terminal and the reply
// code as a pair.
std::optional<std::pair<int32_t, int32_t>> nextReply() {
    int32_t terminal = 0;
    int32_t code = 0;
    if (!waitUntil([&] { return GetResponseCtr(&terminal, &code); }))
        return std::nullopt;
    return std::make_pair(terminal, code);
}

// Empties the bar code, card code and reply queues, so entries that one test left behind cannot be
// taken as answers by the next.
void drainQueues() {
    int32_t t = 0, k = 0, n = 0, code = 0;
    std::vector<char> buffer(TL_CODE_BUFFER_SIZE);
    while (bReceiveBarcode(&t, &k, buffer.data(), &n)) {
    }
    while (bReceiveCardCode(&t, buffer.data(), &n)) {
    }
    while (GetResponseCtr(&t, &code)) {
    }
}

// The configuration records, by kind: how to ask for one, send one and take
// a received one, all as raw bytes.
struct RecordOps {
    // Byte size of the record struct of this kind; patternRecord uses it to build a whole record.
    std::size_t size;
    // Asks a terminal for this kind of record; null for the MAC address kind.
    TL_BOOL (*ask)(int32_t);
    // Sends a record given as raw bytes; null for the MAC address kind.
    TL_BOOL (*store)(const std::vector<uint8_t> &);
    // Polls for a received record of this kind and returns its bytes, or nothing when none came
    // within the time.
    std::optional<std::vector<uint8_t>> (*take)(std::chrono::milliseconds);
};

// Copies exactly sizeof(R) bytes into a record and sends it with Send; the vector must hold at
// least that many bytes, and patternRecord(ops.size, ...) always does.
template <class R, TL_BOOL (*Send)(const R *)> TL_BOOL storeAs(const std::vector<uint8_t> &bytes) {
    R record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return Send(&record);
}

// Receive is called again and again until it gives a record whose Terminal is not 0; a Terminal of
// 0 stands for "nothing received", as the MAC address test checks.
template <class R, TL_BOOL (*Receive)(R *)>
std::optional<std::vector<uint8_t>> takeAs(std::chrono::milliseconds timeout) {
    R record{};
    std::optional<std::vector<uint8_t>> out;
    // The result of waitUntil is ignored; what decides the outcome is the last record read,
    // checked again just below.
    waitUntil(
        [&] {
            Receive(&record);
            return record.Terminal != 0;
        },
        timeout);
    // Only a record that names a terminal is copied out; with a 0ms timeout Receive runs about
    // once, so take(0ms) simply checks that nothing is waiting.
    if (record.Terminal != 0) {
        out.emplace(sizeof record);
        std::memcpy(out->data(), &record, sizeof record);
    }
    return out;
}

// Chooses the library functions for one record kind; the MAC address kind reaches the return after
// the switch, which has no ask or store, because bPedeMacAddr also needs an interface code.
RecordOps recordOps(proto::RecordKind kind) {
    switch (kind) {
    case proto::RecordKind::Config:
        return {sizeof(TConfigRec), bPedeConfig, storeAs<TConfigRec, bMandaConfig>,
                takeAs<TConfigRec, bReceiveConfig>};
    case proto::RecordKind::UpdConfig:
        return {sizeof(TUpdConfigRec), bPedeUpdConfig, storeAs<TUpdConfigRec, bMandaUpdConfig>,
                takeAs<TUpdConfigRec, bReceiveUpdConfig>};
    case proto::RecordKind::Param:
        return {sizeof(TParamRec), bPedeParam, storeAs<TParamRec, bMandaParam>,
                takeAs<TParamRec, bReceiveParam>};
    case proto::RecordKind::WlanConfig:
        return {sizeof(TWlanConfigRec), bPedeWlanConfig, storeAs<TWlanConfigRec, bMandaWlanConfig>,
                takeAs<TWlanConfigRec, bReceiveWlanConfig>};
    case proto::RecordKind::MacAddr:
        break;
    }
    // Reached by MacAddr and by any value outside the listed cases; callers of this entry may use
    // only size and take.
    return {sizeof(TMacAddrRec), nullptr, nullptr, takeAs<TMacAddrRec, bReceiveMacAddrConfig>};
}

// Distinct bytes in every position, the identifier in the first four.
std::vector<uint8_t> patternRecord(std::size_t size, int32_t terminal) {
    // Byte i gets i * 7 + 3 modulo 256, for example 3, 10, 17, and 27 at i = 40, so a byte that
    // moved or was dropped makes the comparison fail.
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    // Overwrites the first four bytes with the identifier in host byte order, where each record
    // keeps its Terminal field.
    std::memcpy(bytes.data(), &terminal, 4);
    return bytes;
}

} // namespace

// Registered so these two types can serve as QTest data columns in
// badFrameClosesOnlyItsConnection_data.
Q_DECLARE_METATYPE(std::vector<uint8_t>)
Q_DECLARE_METATYPE(proto::CloseReason)

class TestTermlib : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Free loopback port chosen once in initTestCase and written into the ini file; every test
    // terminal and the simulator connect to it.
    uint16_t port_ = 0;
    // Shared by the TestTerminal objects that the test functions create.
    asio::io_context io_;

    // Writes into the temporary folder and returns the path in the local 8-bit file name encoding,
    // the form the library's C string calls take.
    QByteArray writeFile(const QString &name, const QByteArray &bytes) {
        const QString path = dir_.filePath(name);
        testing_support::writeFile(path, bytes);
        return QFile::encodeName(path);
    }

private Q_SLOTS:
    // Runs once before all tests: writes the settings file, points TERMLIB_INI at it and
    // initialises the library; the server itself is started only by the first test.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        port_ = freePort();
        // CRLF lines with a comment and mixed-case keys; the hello and keep-alive timeouts of 2
        // are what silentConnectionIsClosed and terminalThatStopsAnsweringKeepAlivesIsDropped wait
        // on.
        const QByteArray ini = "; test settings\r\n[server]\r\nbindaddress = 127.0.0.1\r\n"
                               "PORT=" +
                               QByteArray::number(port_) +
                               "\r\nHelloTimeout=2\r\nKeepAliveTimeout=2\r\nSendQueueKiB=1024\r\n";
        qputenv("TERMLIB_INI", writeFile(QStringLiteral("termlib.ini"), ini));
        // Cleared before vInitialize so that an inherited TERMLIB_PORT plays no part in the run.
        qunsetenv("TERMLIB_PORT");
        vInitialize();
    }

    // Runs after every test function and every data row.
    void cleanup() {
        // Each test's terminals are gone before the next one starts.
        QVERIFY(waitUntil([] { return table().NumSockConec == 0; }));
        // Without this, a code or reply left over from one test would be taken by the next test's
        // nextBarcode or nextReply.
        drainQueues();
    }

    // Must run first among the tests that use terminals, since it is the one that starts the
    // server.
    void startListensOnceAndReportsABusyPort() {
        // Compares the version word with a fixed expected value.
        QCOMPARE(static_cast<uint32_t>(dll_version()), 0x01000000u);
        {
            // A listener of its own takes the port, so the start must fail with 0; it closes at
            // the end of the block, before the next start.
            asio::io_context io;
            asio::ip::tcp::acceptor holder(
                io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port_));
            QCOMPARE(tc_startserver(), 0);
        }
        // With the port free again the start works, and a second call also reports success without
        // opening another listener.
        QVERIFY(tc_startserver() != 0);
        QVERIFY(tc_startserver() != 0); // no second listener, still listening
        TestTerminal t(io_, port_);
        QVERIFY(t.join() != 0);
    }

    // Joins three terminals: two tell an address in their hello and one does not, to check each
    // way the table's address is filled.
    void connectedTerminalsAreListedWithAddressAndType() {
        TestTerminal a(io_, port_), b(io_, port_), c(io_, port_);
        const int32_t idA = a.join(2, {10, 0, 0, 7});
        const int32_t idB = b.join(5); // no address told: the connection's own
        const int32_t idC = c.join(0, {192, 168, 100, 254});
        // Identifiers are checked to lie between 1 and 1023 and to be unique.
        for (const int32_t id : {idA, idB, idC})
            QVERIFY(id > 0 && id < 1024);
        QVERIFY(idA != idB && idB != idC && idA != idC);

        const TTABSOCK t = table();
        QCOMPARE(t.NumSockConec, 3);
        const int slotA = slotOf(t, idA), slotB = slotOf(t, idB), slotC = slotOf(t, idC);
        // The slot index must fall within the first TL_MAX_TERMINALS entries, although slotOf
        // scans all TL_MAX_SLOTS of them.
        QVERIFY(slotA >= 0 && slotA < TL_MAX_TERMINALS);
        QVERIFY(slotB >= 0 && slotB < TL_MAX_TERMINALS);
        QCOMPARE(addressText(t.TabUID[slotA]), QByteArray("10.0.0.7"));
        // b told no address, so its entry holds the connection's own loopback address.
        QCOMPARE(addressText(t.TabUID[slotB]), QByteArray("127.0.0.1"));
        QCOMPARE(addressText(t.TabUID[slotC]), QByteArray("192.168.100.254"));
        QCOMPARE(iTypeTerm(idA), 2);
        QCOMPARE(iTypeTerm(idB), 5);
        // An identifier that is not connected has type 0.
        QCOMPARE(iTypeTerm(999), 0);

        // A terminal that leaves frees its slot; the others keep theirs.
        b.close();
        QVERIFY(waitUntil([&] { return !listed(idB); }));
        // After b has left, the count goes down by one and a and c stay at the same slot indexes.
        const TTABSOCK after = table();
        QCOMPARE(after.NumSockConec, 2);
        QCOMPARE(slotOf(after, idA), slotA);
        QCOMPARE(slotOf(after, idC), slotC);
        // Type lookups and sends for the departed identifier fail, as they would for one never
        // used.
        QCOMPARE(iTypeTerm(idB), 0);
        QVERIFY(!bSendCheckLive(idB));
    }

    // Covers the whole path of a scan: terminal, queue, answer by the library, frame back to the
    // same terminal, and the same for card codes.
    void barcodesAndCardsAreAnswered() {
        TestTerminal a(io_, port_), b(io_, port_);
        const int32_t idA = a.join(), idB = b.join();
        a.send(proto::Barcode{'E', "7891234567890"});
        const auto first = nextBarcode();
        QVERIFY(first);
        QCOMPARE(first->terminal, idA);
        QCOMPARE(first->kind, int32_t('E'));
        // count is the length of the code text without the kind byte; the buffer holds the kind
        // 'E' at byte 0 and the text from byte 1.
        QCOMPARE(first->count, 13);
        QCOMPARE(first->buffer.at(0), 'E');
        QCOMPARE(QByteArray(first->buffer.constData() + 1), QByteArray("7891234567890"));

        // Byte E9 is windows-1252 text; the test checks it arrives unchanged, byte for byte.
        QVERIFY(bSendProdPrice(idA, "Caf\xE9 torrado 500 g", "R$ 1.234,50"));
        const auto price = a.expect<proto::Price>();
        QVERIFY(price);
        QCOMPARE(price->description, std::string("Caf\xE9 torrado 500 g"));
        QCOMPARE(price->price, std::string("R$ 1.234,50"));
        QVERIFY(bSendProdNotFound(idA));
        QVERIFY(a.expect<proto::NotFound>());

        // One queue for all terminals, oldest first.
        a.send(proto::Barcode{'E', "1"});
        // a's code went out first, so it is taken first even though b sent right after it.
        b.send(proto::Barcode{'E', "2"});
        const auto one = nextBarcode(), two = nextBarcode();
        QVERIFY(one && two);
        QCOMPARE(QByteArray(one->buffer.constData() + 1), QByteArray("1"));
        QCOMPARE(two->terminal, idB);

        // The longest code fills the buffer to its last byte.
        const std::string longest(proto::kMaxBarcode, '7');
        // A kind byte of 0 is accepted, and the code has exactly proto::kMaxBarcode characters.
        b.send(proto::Barcode{0, longest});
        const auto big = nextBarcode();
        QVERIFY(big);
        QCOMPARE(big->count, int32_t(proto::kMaxBarcode));
        // That byte was 0xEE before the call, so a NUL there shows the library wrote all the way
        // to the end of the buffer.
        QCOMPARE(big->buffer.at(TL_CODE_BUFFER_SIZE - 1), '\0');

        b.send(proto::CardCode{"12345"});
        const auto card = nextCardCode();
        QVERIFY(card);
        QCOMPARE(card->terminal, idB);
        QCOMPARE(card->count, 5);
        QCOMPARE(QByteArray(card->buffer.constData()), QByteArray("12345"));
        // The last argument arrives as the frame's lines field, 5 here.
        QVERIFY(bSendCardBonus(idB, "Maria", "120 pontos", 5));
        const auto bonus = b.expect<proto::CardBonus>();
        QVERIFY(bonus);
        QCOMPARE(bonus->lines, 5);
        QCOMPARE(bonus->text1, std::string("Maria"));
        QCOMPARE(bonus->text2, std::string("120 pontos"));
        QVERIFY(bSendCardNotFound(idB));
        QVERIFY(b.expect<proto::CardNotFound>());

        // A text beyond the 100 bytes of its buffer is cut there.
        const std::string tooLong(150, 'd');
        // A 150-byte description comes out as exactly 100 bytes, and an empty price text is still
        // accepted.
        QVERIFY(bSendProdPrice(idA, tooLong.c_str(), ""));
        const auto cut = a.expect<proto::Price>();
        QVERIFY(cut);
        QCOMPARE(cut->description.size(), std::size_t(100));

        // t and n start at 7 so the test can see that an empty queue sets the count back to 0.
        int32_t t = 7, k = 0, n = 7;
        char buffer[TL_CODE_BUFFER_SIZE];
        QVERIFY(!bReceiveBarcode(&t, &k, buffer, &n));
        QCOMPARE(n, 0);
        // A null terminal pointer makes the call fail instead of writing through it.
        QVERIFY(!bReceiveBarcode(nullptr, &k, buffer, &n));
    }

    // Four record kinds; MacAddr has its own test because it is asked for per interface and cannot
    // be sent.
    void recordsTravelByteExact_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("network settings") << int(proto::RecordKind::Config);
        QTest::newRow("update settings") << int(proto::RecordKind::UpdConfig);
        QTest::newRow("extras") << int(proto::RecordKind::Param);
        QTest::newRow("wifi settings") << int(proto::RecordKind::WlanConfig);
    }

    // Per kind: check the queue is empty, ask, answer with a pattern record, take it back, then
    // store a record and check the frame the terminal receives.
    void recordsTravelByteExact() {
        QFETCH(int, kind);
        const auto k = static_cast<proto::RecordKind>(kind);
        const RecordOps ops = recordOps(k);
        TestTerminal a(io_, port_);
        const int32_t id = a.join();

        // With nothing received yet the queue must be empty, which a single poll is enough to
        // show.
        QVERIFY(!ops.take(0ms));

        QVERIFY(ops.ask(id));
        const auto request = a.expect<proto::RecordRequest>();
        QVERIFY(request);
        QCOMPARE(request->kind, k);
        // Whatever the terminal puts in Terminal, the record names the sender.
        a.send(proto::Record{k, patternRecord(ops.size, 0x5A5A5A5A)});
        const auto received = ops.take(3000ms);
        QVERIFY(received);
        // Every byte must match except the first four, which now hold the sender's identifier.
        QCOMPARE(*received, patternRecord(ops.size, id));

        const auto sent = patternRecord(ops.size, id);
        QVERIFY(ops.store(sent));
        const auto stored = a.expect<proto::StoreRecord>();
        QVERIFY(stored);
        QCOMPARE(stored->kind, k);
        QCOMPARE(stored->bytes, sent);
        // A record whose Terminal is 0 names no terminal, so sending it fails.
        QVERIFY(!ops.store(patternRecord(ops.size, 0)));
    }

    // Checks that each interface code the caller asks for reaches the terminal in the
    // RecordRequest frame.
    void macAddressIsAskedPerInterface() {
        TestTerminal a(io_, port_);
        const int32_t id = a.join();
        for (const int32_t iface : {0, 1, 9}) {
            QVERIFY(bPedeMacAddr(id, iface));
            const auto request = a.expect<proto::RecordRequest>();
            QVERIFY(request);
            QCOMPARE(request->kind, proto::RecordKind::MacAddr);
            QCOMPARE(int(request->interfaceCode), iface);
        }
        // Codes 0, 1 and 9 pass while 256 is refused.
        QVERIFY(!bPedeMacAddr(id, 256));
        // With nothing received the record says so, whatever it held before.
        TMacAddrRec stale{};
        stale.Terminal = 77;
        QVERIFY(!bReceiveMacAddrConfig(&stale));
        QCOMPARE(stale.Terminal, 0);
        // Byte 4 becomes the interface, checked later as record.Interface, and bytes 5 to 21 hold
        // the 17 characters of the address text.
        auto bytes = patternRecord(sizeof(TMacAddrRec), 0);
        bytes[4] = 1;
        std::memcpy(bytes.data() + 5, "00:1A:2B:3C:4D:5E", 17); // fills the field, no NUL
        a.send(proto::Record{proto::RecordKind::MacAddr, bytes});
        // recordOps gives a take for the MacAddr kind even though it has no ask or store.
        const auto mac = recordOps(proto::RecordKind::MacAddr).take(3000ms);
        QVERIFY(mac);
        TMacAddrRec record;
        std::memcpy(&record, mac->data(), sizeof record);
        QCOMPARE(record.Terminal, id);
        QCOMPARE(int(record.Interface), 1);
        QCOMPARE(QByteArray(record.MacAddr, 17), QByteArray("00:1A:2B:3C:4D:5E"));
    }

    // which chooses the operation from the table in the test body, in the same order as these
    // rows; command is the code the terminal should see, and reply is the code it sends back.
    void commandsReachTheTerminalAndRepliesComeBack_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("reply");
        QTest::newRow("always live") << 0 << int(proto::CommandCode::AlwaysLive) << 372;
        QTest::newRow("check live") << 1 << int(proto::CommandCode::CheckLive) << 374;
        QTest::newRow("restart soft") << 2 << int(proto::CommandCode::RestartSoft) << 378;
        QTest::newRow("update software") << 3 << int(proto::CommandCode::UpdateSoftware) << 370;
    }

    void commandsReachTheTerminalAndRepliesComeBack() {
        QFETCH(int, which);
        QFETCH(int, command);
        QFETCH(int, reply);
        // The order here must match the which column of the data rows.
        TL_BOOL(*const operations[])
        (int32_t) = {bSendAllwaysLive, bSendCheckLive, bSendRestartSoft, bUpdateSoftware};
        TestTerminal a(io_, port_);
        const int32_t id = a.join();
        QVERIFY(operations[which](id));
        const auto received = a.expect<proto::Command>();
        QVERIFY(received);
        QCOMPARE(int(received->command), command);
        // A reply with no value.
        a.send(proto::Reply{reply, std::nullopt});
        const auto answer = nextReply();
        QVERIFY(answer);
        QCOMPARE(answer->first, id);
        QCOMPARE(answer->second, reply);
        // Terminal 0 never belongs to a connection, so each command fails for it.
        QVERIFY(!operations[which](0));
    }

    // A status reply yields two queue entries in a row, its code and then its value, even while
    // another terminal's reply races in.
    void statusReplyComesWithItsValue() {
        TestTerminal a(io_, port_), b(io_, port_);
        const int32_t idA = a.join(), idB = b.join();
        a.send(proto::Reply{TL_REPLY_STATUS, 5});
        b.send(proto::Reply{TL_REPLY_WANTS_IMAGES, std::nullopt});
        // The two terminals race; the status value always follows its 390.
        std::vector<std::pair<int32_t, int32_t>> replies;
        for (int i = 0; i < 3; ++i) {
            const auto reply = nextReply();
            QVERIFY(reply);
            replies.push_back(*reply);
        }
        const auto images = std::make_pair(idB, int32_t(TL_REPLY_WANTS_IMAGES));
        // b's reply may come first or last; dropping it from the front, or requiring it at the
        // back, leaves a's two entries at index 0 and 1, so it never comes between them.
        if (replies.front() == images)
            replies.erase(replies.begin());
        else
            QCOMPARE(replies.back(), images);
        QCOMPARE(replies[0], std::make_pair(idA, int32_t(TL_REPLY_STATUS)));
        QCOMPARE(replies[1], std::make_pair(idA, int32_t(5)));
    }

    // Checks the text frame fields one by one, that a keep-alive goes out on demand, and that
    // sends to identifiers that are not joined fail.
    void displayTextAndKeepAlive() {
        TestTerminal a(io_, port_);
        const int32_t id = a.join();
        QVERIFY(bSendDisplayMsg(id, "Promo\xE7\xE3o", "Leve 3", 4464, 1));
        const auto text = a.expect<proto::DisplayText>();
        QVERIFY(text);
        QCOMPARE(text->line1, std::string("Promo\xE7\xE3o"));
        QCOMPARE(text->line2, std::string("Leve 3"));
        QCOMPARE(text->time, uint16_t(4464));
        QCOMPARE(text->mode, 1);
        QVERIFY(bEnviaVivo(id));
        // expect<KeepAlive> asks receive to hand keep-alives over instead of answering and
        // skipping them.
        QVERIFY(a.expect<proto::KeepAlive>());
        QVERIFY(!bEnviaVivo(0));
        // 1023 lies in the identifier range but is not connected, and -1 lies outside it; both
        // fail.
        QVERIFY(!bSendDisplayMsg(1023, "a", "b", 1, 1));
        QVERIFY(!bSendDisplayMsg(-1, "a", "b", 1, 1));
    }

    // Each row is a bitmap that must scale to one expected 128 by 64 display: bit depths 1 to 32,
    // bottom-up and top-down rows, inverted palette, old header and odd sizes.
    void picturesAreScaledToTheDisplay_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bpp");
        QTest::addColumn<bool>("topDown");
        QTest::addColumn<bool>("darkIndexZero");
        QTest::addColumn<bool>("coreHeader");
        QTest::newRow("1 bit") << 128 << 64 << 1 << false << false << false;
        QTest::newRow("1 bit, dark palette entry first")
            << 128 << 64 << 1 << false << true << false;
        QTest::newRow("4 bits") << 128 << 64 << 4 << false << false << false;
        QTest::newRow("8 bits, top down") << 128 << 64 << 8 << true << false << false;
        QTest::newRow("16 bits") << 128 << 64 << 16 << false << false << false;
        QTest::newRow("24 bits, twice as large") << 256 << 128 << 24 << false << false << false;
        QTest::newRow("24 bits, odd row padding") << 130 << 66 << 24 << false << false << false;
        QTest::newRow("32 bits, half as large") << 64 << 32 << 32 << false << false << false;
        QTest::newRow("24 bits, old header") << 128 << 64 << 24 << false << false << true;
    }

    // Builds the bitmap, sends it to a 128 by 64 target in slot 3 and checks the Picture frame and
    // its pixels.
    void picturesAreScaledToTheDisplay() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bpp);
        QFETCH(bool, topDown);
        QFETCH(bool, darkIndexZero);
        QFETCH(bool, coreHeader);
        BmpLayout layout{width, height, bpp, topDown, darkIndexZero, coreHeader, 0};
        const QByteArray path = writeFile(QStringLiteral("picture.bmp"), makeBmp(layout));
        TestTerminal a(io_, port_);
        const int32_t id = a.join();
        // Arguments in order are width, height, slot, loop, pause and flag, as the checks below
        // show; 70000 checks that a pause above 65535 comes through whole.
        QVERIFY(bSendImageFromFile(id, path.constData(), 128, 64, 3, 2, 70000, 1));
        const auto picture = a.expect<proto::Picture>();
        QVERIFY(picture);
        QCOMPARE(int(picture->slot), 3);
        QCOMPARE(picture->loop, 2);
        QCOMPARE(picture->pause, 70000);
        QCOMPARE(picture->flag, 1);
        QCOMPARE(int(picture->width), 128);
        QCOMPARE(int(picture->height), 64);
        if (width == 130) {
            // 130 columns do not halve evenly; only the bulk must hold.
            QCOMPARE(picture->pixels.size(), std::size_t(1024));
            QCOMPARE(picture->pixels[0], uint8_t(0x00));
            QCOMPARE(picture->pixels[15], uint8_t(0xFF));
            QCOMPARE(picture->pixels[1023], uint8_t(0x00));
        } else {
            QCOMPARE(picture->pixels, quadrantDisplay());
        }
    }

    // Each row is a file or slot that must make the send fail; an empty file column stands for a
    // file that does not exist.
    void picturesThatCannotBeSentFail_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("slot");
        QByteArray truncated = makeBmp({});
        // Dropping the last 100 bytes leaves fewer pixel bytes than the header promises.
        truncated.chop(100);
        QByteArray rle = makeBmp({128, 64, 8, false, false, false, 1});
        QByteArray badPalette = makeBmp({128, 64, 8, false, false, false, 0});
        // In the standard bitmap info header, offset 46 holds the number of palette colours; 300
        // is more than the 256 that 8 bits can index.
        qToLittleEndian<quint32>(300, badPalette.data() + 46);
        QByteArray huge = makeBmp({});
        // Offset 18 holds the width; 1 << 30 is far more than any real image.
        qToLittleEndian<qint32>(1 << 30, huge.data() + 18);
        QTest::newRow("missing file") << QByteArray() << 0;
        QTest::newRow("not a picture") << QByteArray("hello, world") << 0;
        QTest::newRow("pixels cut short") << truncated << 0;
        QTest::newRow("compressed") << rle << 0;
        QTest::newRow("palette larger than the depth allows") << badPalette << 0;
        QTest::newRow("absurd width") << huge << 0;
        // A good file with slot 256, so the only reason to fail is the slot.
        QTest::newRow("slot out of range") << makeBmp({}) << 256;
    }

    void picturesThatCannotBeSentFail() {
        QFETCH(QByteArray, file);
        QFETCH(int, slot);
        const QByteArray path = file.isEmpty() ? QFile::encodeName(dir_.filePath("absent.bmp"))
                                               : writeFile(QStringLiteral("bad.bmp"), file);
        TestTerminal a(io_, port_);
        const int32_t id = a.join();
        // Every row expects false whatever the file or slot.
        QVERIFY(!bSendImageFromFile(id, path.constData(), 128, 64, slot, 0, 0, 1));
        // Nothing went out: the next frame is the one sent after.
        QVERIFY(bSendProdNotFound(id));
        QVERIFY(a.expect<proto::NotFound>());
    }

    // With width and height 0 the file is not read, so even a missing file gives a Picture frame
    // that carries slot 255 and no pixels.
    void pictureWithoutSizeCarriesNoPixels() {
        TestTerminal a(io_, port_);
        const int32_t id = a.join();
        const QByteArray absent = QFile::encodeName(dir_.filePath("absent.bmp"));
        QVERIFY(bSendImageFromFile(id, absent.constData(), 0, 0, 255, 0, 0, 0));
        const auto picture = a.expect<proto::Picture>();
        QVERIFY(picture);
        QCOMPARE(int(picture->slot), 255);
        QCOMPARE(int(picture->width), 0);
        QVERIFY(picture->pixels.empty());
    }

    // Callers give paths in windows-1252: a folder the file system names
    // "Preços" arrives as the byte E7 where UTF-8 has C3 A7.
    void picturePathsAreWindows1252() {
        // The folder and file are created through Qt from Unicode names, so on disk they have the
        // file system's own encoding.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("Preços")));
        writeFile(QStringLiteral("Preços/ação.bmp"), makeBmp({}));
        // The same path written byte by byte in windows-1252, the form the library gets from
        // callers.
        const QByteArray path = QFile::encodeName(dir_.path()) + "/Pre\xE7os/a\xE7\xE3o.bmp";
        TestTerminal a(io_, port_);
        const int32_t id = a.join();
        QVERIFY(bSendImageFromFile(id, path.constData(), 128, 64, 4, 0, 3, 1));
        const auto picture = a.expect<proto::Picture>();
        QVERIFY(picture);
        QCOMPARE(int(picture->slot), 4);
        QCOMPARE(picture->pixels, quadrantDisplay());
    }

    // Each row is raw bytes and the Closing reason expected for them; helloFirst says whether the
    // bad connection joins before sending them.
    void badFrameClosesOnlyItsConnection_data() {
        QTest::addColumn<bool>("helloFirst");
        QTest::addColumn<std::vector<uint8_t>>("bytes");
        QTest::addColumn<proto::CloseReason>("reason");
        using V = std::vector<uint8_t>;
        const auto tooLarge = proto::CloseReason::TooLarge;
        const auto malformed = proto::CloseReason::Malformed;
        // The first two bytes are a little-endian length and the third a type, so FF FF is 65535
        // and 01 06 is 0x0601, 1537.
        QTest::newRow("length 65535") << true << V{0xFF, 0xFF, 0x03} << tooLarge;
        QTest::newRow("length 1537") << true << V{0x01, 0x06, 0x03} << tooLarge;
        // A length of 0 leaves no room for a type byte.
        QTest::newRow("length 0") << true << V{0x00, 0x00} << malformed;
        QTest::newRow("unknown type") << true << V{0x01, 0x00, 0x7F} << malformed;
        QTest::newRow("server's message from a terminal")
            << true << V{0x01, 0x00, 0x83} << malformed;
        QTest::newRow("empty bar code") << true << V{0x02, 0x00, 0x03, 'E'} << malformed;
        QTest::newRow("empty card code") << true << V{0x01, 0x00, 0x04} << malformed;
        QTest::newRow("NUL inside a bar code")
            << true << V{0x04, 0x00, 0x03, 'E', '1', 0x00} << malformed;
        QTest::newRow("record of the wrong size")
            << true << V{0x03, 0x00, 0x06, 0x03, 0x01} << malformed;
        QTest::newRow("unknown record kind") << true << V{0x02, 0x00, 0x06, 0x09} << malformed;
        QTest::newRow("reply of 3 bytes") << true << V{0x04, 0x00, 0x05, 1, 2, 3} << malformed;
        QTest::newRow("second hello")
            << true << proto::encode(proto::TerminalMessage{proto::Hello{}}) << malformed;
        QTest::newRow("bar code before hello")
            << false << proto::encode(proto::TerminalMessage{proto::Barcode{'E', "1"}})
            << proto::CloseReason::NoHello;
        // Sent right after connecting, so the version is checked before any join.
        QTest::newRow("unknown protocol version")
            << false << proto::encode(proto::TerminalMessage{proto::Hello{2, 2, {}}})
            << proto::CloseReason::UnsupportedVersion;
    }

    // Checks that a bad frame ends only the connection that sent it, with the expected reason,
    // while the good terminal keeps scanning and getting answers.
    void badFrameClosesOnlyItsConnection() {
        QFETCH(bool, helloFirst);
        QFETCH(std::vector<uint8_t>, bytes);
        QFETCH(proto::CloseReason, reason);
        TestTerminal good(io_, port_), bad(io_, port_);
        const int32_t goodId = good.join();
        if (helloFirst)
            QVERIFY(bad.join() != 0);
        else
            QVERIFY(bad.connect());
        bad.sendRaw(bytes);
        // waitForEnd records the reason of the Closing frame it sees on the way into closeReason.
        QVERIFY(bad.waitForEnd());
        QVERIFY(bad.closeReason.has_value());
        QCOMPARE(*bad.closeReason, reason);
        // Only the good terminal is left in the table.
        QVERIFY(waitUntil([] { return table().NumSockConec == 1; }));

        good.send(proto::Barcode{'E', "42"});
        const auto code = nextBarcode();
        QVERIFY(code);
        QCOMPARE(code->terminal, goodId);
        QVERIFY(bSendProdNotFound(goodId));
        QVERIFY(good.expect<proto::NotFound>());
    }

    // No hello within the ini's HelloTimeout of 2 seconds; 6000ms leaves time for the server to
    // notice.
    void silentConnectionIsClosed() {
        TestTerminal silent(io_, port_);
        QVERIFY(silent.connect());
        QVERIFY(silent.waitForEnd(6000ms));
        QCOMPARE(silent.closeReason, std::optional(proto::CloseReason::NoHello));
    }

    // mute never calls receive during the loop, so its keep-alives are never answered, while alive
    // answers each one; three rounds of one second pass the 2-second KeepAliveTimeout.
    void terminalThatStopsAnsweringKeepAlivesIsDropped() {
        TestTerminal alive(io_, port_), mute(io_, port_);
        const int32_t idAlive = alive.join(), idMute = mute.join();
        QVERIFY(bEnviaVivo(idMute));
        for (int round = 0; round < 3; ++round) {
            QVERIFY(bEnviaVivo(idAlive));
            // The result is not checked, since mute may already have been dropped by the later
            // rounds.
            bEnviaVivo(idMute);
            QVERIFY(alive.expect<proto::KeepAlive>());
            alive.send(proto::KeepAliveAck{});
            std::this_thread::sleep_for(1000ms);
        }
        QVERIFY(!listed(idMute));
        QVERIFY(listed(idAlive));
        QVERIFY(mute.waitForEnd());
    }

    // flood sends 100 codes, calm sends one, and each then sends a reply used as a marker that all
    // its codes are in.
    void receiveQueuesAreBoundedPerTerminal() {
        TestTerminal flood(io_, port_), calm(io_, port_);
        const int32_t idFlood = flood.join(), idCalm = calm.join();
        for (int i = 0; i < 100; ++i)
            flood.send(proto::Barcode{'E', std::to_string(i)});
        calm.send(proto::Barcode{'E', "calm"});
        // Frames are handled in order: once this reply is in, so are the codes.
        flood.send(proto::Reply{999, std::nullopt});
        calm.send(proto::Reply{999, std::nullopt});
        // Both markers must come in before the queue is read.
        QVERIFY(nextReply() && nextReply());
        int fromFlood = 0;
        bool calmSeen = false;
        // Reading stops once no code comes within 50ms.
        while (const auto code = nextBarcode(50ms)) {
            if (code->terminal == idFlood) {
                // flood's codes are numbered as sent, so the one taken must carry the next number
                // in turn, 0, 1, 2 and so on.
                QCOMPARE(QByteArray(code->buffer.constData() + 1), QByteArray::number(fromFlood));
                ++fromFlood;
            }
            calmSeen = calmSeen || code->terminal == idCalm;
        }
        // 64 of flood's 100 codes are kept, numbered 0 to 63.
        QCOMPARE(fromFlood, 64); // the oldest are kept
        QVERIFY(calmSeen);
    }

    // stalled never reads, on a shrunk receive buffer; the library must drop it once its send
    // queue (SendQueueKiB=1024 in the ini) is full, and reader must still get every message sent
    // to it.
    void stalledReaderIsDroppedWithoutHoldingUpOthers() {
        TestTerminal stalled(io_, port_), reader(io_, port_);
        // Must be set before join, since the buffer size is applied when connecting.
        stalled.receiveBufferSize = 4096;
        const int32_t idStalled = stalled.join(), idReader = reader.join();
        const std::string line(100, 's');
        int sent = 0;
        int toReader = 0;
        // Sends until stalled is no longer listed, checking the table again on each pass, or until
        // 500000 messages have gone.
        for (; sent < 500000 && listed(idStalled); ++sent) {
            bSendDisplayMsg(idStalled, line.c_str(), line.c_str(), 1, 1);
            // Every 2000th send also goes to reader; toReader adds up TL_BOOL results, so only
            // sends that worked are expected.
            if (sent % 2000 == 0)
                toReader += bSendDisplayMsg(idReader, "still", "here", 1, 1);
        }
        QVERIFY2(!listed(idStalled), "a terminal that reads nothing must be dropped");
        for (int i = 0; i < toReader; ++i)
            QVERIFY(reader.expect<proto::DisplayText>());
        QVERIFY(listed(idReader));
    }

    // A poller thread answers codes and reads the table while a worker sends pictures and reads
    // the type, both against one terminal, while the main thread scans and counts what arrives.
    void twoThreadsCallAtOnce() {
        const QByteArray path = writeFile(QStringLiteral("worker.bmp"), makeBmp({}));
        TestTerminal a(io_, port_);
        const int32_t id = a.join(3);
        // Each of the 300 scans gets one price, and the worker also sends 300 pictures.
        constexpr int kScans = 300;
        std::atomic<int> typeErrors{0};
        std::atomic<bool> stop{false};
        // The poller answers every code with the code itself while the
        // picture worker sends to the same terminal.
        std::thread poller([&] {
            while (!stop) {
                int32_t t = 0, k = 0, n = 0;
                char code[TL_CODE_BUFFER_SIZE];
                // The price description is the code text itself, so the main thread can check that
                // answers come in scan order.
                if (bReceiveBarcode(&t, &k, code, &n) && n > 0)
                    bSendProdPrice(t, code + 1, "R$ 1,00");
                TTABSOCK tab;
                GetTabConectados(&tab, 1);
                std::this_thread::yield();
            }
        });
        std::thread worker([&] {
            for (int i = 0; i < kScans; ++i) {
                // Type 3 was given in join; any other value seen while the poller runs counts as
                // an error.
                if (iTypeTerm(id) != 3)
                    ++typeErrors;
                // Slots run through i % 256, so every slot number is a valid one.
                bSendImageFromFile(id, path.constData(), 128, 64, i % 256, 0, 0, 1);
            }
        });
        int sent = 0, prices = 0, pictures = 0;
        bool inOrder = true;
        while (prices < kScans || pictures < kScans) {
            // Keeps at most 32 scans ahead of the prices received, so the queues stay small.
            while (sent < kScans && sent - prices < 32)
                a.send(proto::Barcode{'E', std::to_string(sent++)});
            // Five seconds with no message ends the loop, and the counts below then show what was
            // missing.
            const auto m = a.receive(5000ms);
            if (!m)
                break;
            if (const auto *p = std::get_if<proto::Price>(&*m))
                inOrder = inOrder && p->description == std::to_string(prices++);
            else if (std::holds_alternative<proto::Picture>(*m))
                ++pictures;
        }
        // Set only after the main loop, so the poller keeps answering until every price is in.
        stop = true;
        poller.join();
        worker.join();
        QCOMPARE(prices, kScans);
        QCOMPARE(pictures, kScans);
        QVERIFY(inOrder);
        QCOMPARE(typeErrors.load(), 0);
    }

    // Load mode's per-scan samples: one line per scan, the monotonic time it
    // was sent and how long its answer took, -1 for a scan left unanswered.
    void simulatorLoadWritesItsSamples() {
        // Two terminals scan for one second with a 300ms answer timeout, cycling codes 1 and 2.
        QTemporaryDir work;
        const QString samples = work.filePath(QStringLiteral("samples.txt"));
        const auto before = std::chrono::steady_clock::now();
        QProcess sim;
        sim.start(binPath(QStringLiteral("terminal-sim")),
                  {QStringLiteral("load"), QStringLiteral("--terminals"), QStringLiteral("2"),
                   QStringLiteral("--rate"), QStringLiteral("20"), QStringLiteral("--duration"),
                   QStringLiteral("1"), QStringLiteral("--timeout"), QStringLiteral("300"),
                   QStringLiteral("--code"), QStringLiteral("1"), QStringLiteral("--code"),
                   QStringLiteral("2"), QStringLiteral("--port"), QString::number(port_),
                   QStringLiteral("--pictures"), work.path(), QStringLiteral("--samples"),
                   samples});
        QVERIFY(sim.waitForStarted());
        // Code 1 is answered, code 2 never.
        while (!sim.waitForFinished(1)) {
            int32_t t = 0, k = 0, n = 0;
            char code[TL_CODE_BUFFER_SIZE];
            if (bReceiveBarcode(&t, &k, code, &n) && n > 0 && std::strcmp(code + 1, "1") == 0)
                bSendProdPrice(t, "um", "R$ 1,00");
        }
        const auto after = std::chrono::steady_clock::now();
        QCOMPARE(sim.exitCode(), 0);
        QFile f(samples);
        QVERIFY(f.open(QIODevice::ReadOnly));
        int answered = 0, unanswered = 0;
        while (!f.atEnd()) {
            // Each line must have exactly two fields split by a space.
            const QList<QByteArray> fields = f.readLine().trimmed().split(' ');
            QCOMPARE(fields.size(), 2);
            // The first field is a count of nanoseconds compared with this process's steady_clock,
            // so the bounds hold only if the simulator wrote the same clock's count.
            const std::chrono::steady_clock::time_point sent{
                std::chrono::nanoseconds(fields[0].toLongLong())};
            QVERIFY(sent >= before && sent <= after);
            const qint64 took = fields[1].toLongLong();
            if (took < 0) {
                ++unanswered;
            } else {
                // An answered scan must end no later than the moment the simulator finished.
                QVERIFY(sent + std::chrono::nanoseconds(took) <= after);
                ++answered;
            }
        }
        QVERIFY(answered >= 5);
        QVERIFY(unanswered >= 5);
        // The simulator's summary must report the same count of unanswered scans as the file.
        QVERIFY(sim.readAllStandardOutput().contains(QByteArray("unanswered ") +
                                                     QByteArray::number(unanswered) + ' '));
        // No samples file with a ".part" suffix may remain.
        QVERIFY(!QFile::exists(samples + QStringLiteral(".part")));
    }

    // An answer that comes after its scan was given up belongs to that scan,
    // not to the one sent next.
    void simulatorKeepsLateAnswersApart() {
        // "slow" is answered 300ms late, after its 200ms timeout, and "fast" is sent next.
        QTemporaryDir work;
        QProcess sim;
        sim.start(binPath(QStringLiteral("terminal-sim")),
                  {QStringLiteral("scripted"), QStringLiteral("--timeout"), QStringLiteral("200"),
                   QStringLiteral("--code"), QStringLiteral("slow"), QStringLiteral("--code"),
                   QStringLiteral("fast"), QStringLiteral("--port"), QString::number(port_),
                   QStringLiteral("--pictures"), work.path()});
        QVERIFY(sim.waitForStarted());
        // Answers in the order the codes came, "slow" 300 ms late.
        struct Due {
            int32_t terminal;
            std::string code;
            std::chrono::steady_clock::time_point at;
        };
        // Answers go out from the front only, so fast's answer waits behind slow's and arrives
        // right after slow's late one; the simulator must not give that late answer to fast.
        std::deque<Due> due;
        while (!sim.waitForFinished(1)) {
            int32_t t = 0, k = 0, n = 0;
            char code[TL_CODE_BUFFER_SIZE];
            if (bReceiveBarcode(&t, &k, code, &n) && n > 0) {
                const bool slow = std::strcmp(code + 1, "slow") == 0;
                due.push_back(
                    {t, code + 1, std::chrono::steady_clock::now() + (slow ? 300ms : 0ms)});
            }
            // Sends every answer whose time has come, oldest first.
            while (!due.empty() && std::chrono::steady_clock::now() >= due.front().at) {
                bSendProdPrice(due.front().terminal, due.front().code.c_str(), "R$ 1,00");
                due.pop_front();
            }
        }
        const QByteArray out = sim.readAllStandardOutput();
        // slow counts as unanswered even though a price for it did arrive.
        QVERIFY2(out.contains("REPLY slow NOANSWER\n"), out.constData());
        QVERIFY2(out.contains("REPLY fast FOUND fast | R$ 1,00\n"), out.constData());
    }

    // Drives a simulator that sends no scans (rate 0, duration 60) through commands, stored
    // records, MAC address requests and a picture, as a real terminal would see them.
    void simulatorAnswersAsATerminal() {
        QTemporaryDir pictures;
        QProcess sim;
        sim.start(binPath(QStringLiteral("terminal-sim")),
                  {QStringLiteral("load"), QStringLiteral("--rate"), QStringLiteral("0"),
                   QStringLiteral("--duration"), QStringLiteral("60"), QStringLiteral("--port"),
                   QString::number(port_), QStringLiteral("--type"), QStringLiteral("4"),
                   QStringLiteral("--pictures"), pictures.path()});
        QVERIFY(sim.waitForStarted());
        int32_t id = 0;
        // The simulator's identifier is the first non-zero entry among the first TL_MAX_TERMINALS
        // slots, waited for up to ten seconds.
        QVERIFY(waitUntil(
            [&] {
                const TTABSOCK t = table();
                for (int i = 0; i < TL_MAX_TERMINALS && id == 0; ++i)
                    id = t.TabSock[i];
                return id != 0;
            },
            10000ms));
        QCOMPARE(iTypeTerm(id), 4);

        // Each command paired with the reply code the simulator must send back.
        const std::pair<TL_BOOL (*)(int32_t), int32_t> commands[] = {{bSendAllwaysLive, 372},
                                                                     {bSendCheckLive, 374},
                                                                     {bSendRestartSoft, 378},
                                                                     {bUpdateSoftware, 370}};
        for (const auto &[operation, reply] : commands) {
            QVERIFY(operation(id));
            const auto answer = nextReply();
            QVERIFY(answer);
            QCOMPARE(*answer, std::make_pair(id, reply));
        }

        // The reply code that follows each stored record is checked, except for the general
        // configuration, which is checked only by reading it back.
        TParamRec param{id, 0, 1};
        QVERIFY(bMandaParam(&param));
        QCOMPARE(nextReply(), std::optional(std::make_pair(id, int32_t(386))));
        TUpdConfigRec upd{};
        upd.Terminal = id;
        // Fills the field to its last byte with no NUL, so what is read back must keep all of it.
        std::memset(upd.UpdServer, 'u', sizeof upd.UpdServer); // the whole field, no NUL
        std::strcpy(upd.UpdUser, "operador");
        QVERIFY(bMandaUpdConfig(&upd));
        QCOMPARE(nextReply(), std::optional(std::make_pair(id, int32_t(388))));
        TWlanConfigRec wlan{};
        wlan.Terminal = id;
        wlan.WifiEnabled = 255;
        std::strcpy(wlan.SSID, "loja");
        QVERIFY(bMandaWlanConfig(&wlan));
        QCOMPARE(nextReply(), std::optional(std::make_pair(id, int32_t(400))));
        TConfigRec config{};
        config.Terminal = id;
        std::strcpy(config.Text1, "Bem-vindo");
        config.DisplayTime = 4;
        QVERIFY(bMandaConfig(&config));

        // What was stored comes back when asked for.
        QVERIFY(bPedeParam(id));
        TParamRec paramBack{};
        QVERIFY(waitUntil([&] { return bReceiveParam(&paramBack) && paramBack.Terminal == id; }));
        QCOMPARE(std::memcmp(&paramBack, &param, sizeof param), 0);
        QVERIFY(bPedeUpdConfig(id));
        TUpdConfigRec updBack{};
        QVERIFY(waitUntil([&] { return bReceiveUpdConfig(&updBack) && updBack.Terminal == id; }));
        QCOMPARE(std::memcmp(&updBack, &upd, sizeof upd), 0);
        QVERIFY(bPedeWlanConfig(id));
        TWlanConfigRec wlanBack{};
        QVERIFY(
            waitUntil([&] { return bReceiveWlanConfig(&wlanBack) && wlanBack.Terminal == id; }));
        QCOMPARE(std::memcmp(&wlanBack, &wlan, sizeof wlan), 0);
        QVERIFY(bPedeConfig(id));
        TConfigRec configBack{};
        QVERIFY(
            waitUntil([&] { return bReceiveConfig(&configBack) && configBack.Terminal == id; }));
        QCOMPARE(std::memcmp(&configBack, &config, sizeof config), 0);

        // Pairs of interface asked and interface reported: 0 and 1 are reported as asked, 9 is
        // reported as 0.
        for (const auto &[asked, reported] : {std::pair{0, 0}, {1, 1}, {9, 0}}) {
            QVERIFY(bPedeMacAddr(id, asked));
            TMacAddrRec mac{};
            QVERIFY(waitUntil([&] { return bReceiveMacAddrConfig(&mac) && mac.Terminal == id; }));
            QCOMPARE(int(mac.Interface), reported);
            QCOMPARE(QByteArray(mac.MacAddr, 17),
                     reported == 0 ? QByteArray("02:5C:00:00:00:01") : "02:5C:01:00:00:01");
        }

        // A 256 by 128, 24-bit bitmap that must be scaled down to 128 by 64.
        const QByteArray path = writeFile(QStringLiteral("sim.bmp"), makeBmp({256, 128, 24}));
        QVERIFY(bSendImageFromFile(id, path.constData(), 128, 64, 7, 1, 3, 1));
        // The file the simulator saves the picture of slot 7 into, named after its terminal and
        // slot.
        const QString stored = QDir(pictures.path()).filePath(QStringLiteral("t1-slot007.bmp"));
        QVERIFY(waitUntil([&] { return QFile::exists(stored); }));
        QFile file(stored);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        std::string error;
        // The saved file is decoded again and must give the same display as the direct picture
        // tests.
        const auto pixels = termlib::bitmap::displayPixelsFromBmp(
            std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size()), error);
        QVERIFY2(pixels, error.c_str());
        QCOMPARE(*pixels, quadrantDisplay());

        // The duration of 60 seconds would outlast the test, so the simulator is stopped here.
        sim.terminate();
        QVERIFY(sim.waitForFinished());
    }

    // A poller answers the two codes and two cards in the simulator's script; the simulator must
    // print one line per answer in script order.
    void simulatorScriptPrintsOneLinePerAnswer() {
        std::atomic<bool> stop{false};
        std::thread poller([&] {
            while (!stop) {
                int32_t t = 0, k = 0, n = 0;
                char code[TL_CODE_BUFFER_SIZE];
                if (bReceiveBarcode(&t, &k, code, &n) && n > 0) {
                    // "789" gets a price and any other code gets NotFound.
                    if (std::strcmp(code + 1, "789") == 0)
                        bSendProdPrice(t, "Caf\xE9 (1 kg)", "R$ 9,90");
                    else
                        bSendProdNotFound(t);
                }
                if (bReceiveCardCode(&t, code, &n) && n > 0) {
                    // Card code text starts at byte 0 of the buffer, with no kind byte.
                    if (std::strcmp(code, "42") == 0)
                        bSendCardBonus(t, "Ana", "300", 5);
                    else
                        bSendCardNotFound(t);
                }
                std::this_thread::sleep_for(1ms);
            }
        });
        QProcess sim;
        sim.start(binPath(QStringLiteral("terminal-sim")),
                  {QStringLiteral("scripted"), QStringLiteral("--port"), QString::number(port_),
                   QStringLiteral("--rate"), QStringLiteral("100"), QStringLiteral("--code"),
                   QStringLiteral("789"), QStringLiteral("--code"), QStringLiteral("000"),
                   QStringLiteral("--code"), QStringLiteral("card:42"), QStringLiteral("--code"),
                   QStringLiteral("card:7")});
        // The poller is stopped and joined before the checks, so a failed QVERIFY cannot leave the
        // thread running.
        const bool finished = sim.waitForFinished(20000);
        stop = true;
        poller.join();
        QVERIFY(finished);
        QCOMPARE(sim.exitCode(), 0);
        // The description sent with the windows-1252 byte E9 must appear as UTF-8 é in the
        // simulator's output.
        QCOMPARE(QString::fromUtf8(sim.readAllStandardOutput()),
                 QStringLiteral("REPLY 789 FOUND Café (1 kg) | R$ 9,90\n"
                                "REPLY 000 NOTFOUND\n"
                                "CARD 42 FOUND Ana | 300\n"
                                "CARD 7 NOTFOUND\n"));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestTermlib)
#include "tst_termlib.moc"
