/*
 * Implements the terminal library's operations inside the test process, answering from state the
 * test sets up and keeping what the code under test sends. The queue* methods fill
 * first-in-first-out queues, which the matching receive operations drain one entry per call.
 * connect and setType fill the connection table and the terminal types. The send operations append
 * what they were given to sent_, pictures_ and sentRecords_, which the test reads back as copies.
 * Most operations also note a text form of their call in calls_. All shared state sits behind the
 * single mutex_, so a test thread can feed queues while the code under test polls from another.
 */
#include "FakeTerminalLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace testing_support {

using Lock = std::lock_guard<std::mutex>;

// Takes no lock. Every caller already holds mutex_, and std::mutex is not recursive, so locking
// here would deadlock.
void FakeTerminalLibrary::record(const QString &call) {
    calls_ << call;
}

// A negative count means the code's own length. For example, "123" is stored as the bytes "B123"
// with count 3, so the count covers the code without the prefix byte.
void FakeTerminalLibrary::queueBarcode(int32_t terminal, const QByteArray &code, int32_t count) {
    Lock lock(mutex_);
    // As the library hands it out: a prefix byte, then the code.
    barcodes_.push_back({terminal, QByteArray(1, 'B') + code,
                         count >= 0 ? count : static_cast<int32_t>(code.size())});
}

// Card codes are handed out as queued, with no prefix byte.
void FakeTerminalLibrary::queueCardCode(int32_t terminal, const QByteArray &code, int32_t count) {
    Lock lock(mutex_);
    cards_.push_back({terminal, code, count >= 0 ? count : static_cast<int32_t>(code.size())});
}

void FakeTerminalLibrary::queueReply(int32_t terminal, int32_t code) {
    Lock lock(mutex_);
    replies_.push_back({terminal, code});
}

void FakeTerminalLibrary::queueConfig(const TConfigRec &r) {
    Lock lock(mutex_);
    configs_.push_back(r);
}
void FakeTerminalLibrary::queueUpdConfig(const TUpdConfigRec &r) {
    Lock lock(mutex_);
    updConfigs_.push_back(r);
}
void FakeTerminalLibrary::queueParam(const TParamRec &r) {
    Lock lock(mutex_);
    params_.push_back(r);
}
void FakeTerminalLibrary::queueWlanConfig(const TWlanConfigRec &r) {
    Lock lock(mutex_);
    wlanConfigs_.push_back(r);
}
void FakeTerminalLibrary::queueMacAddr(const TMacAddrRec &r) {
    Lock lock(mutex_);
    macAddrs_.push_back(r);
}

// slot must be a valid index into TabSock and TabUID. hostAddress is given in host order and
// stored most significant byte first: 0x0A000001 becomes the bytes 0A 00 00 01, which TCinet_ntoa
// prints as 10.0.0.1.
void FakeTerminalLibrary::connect(int slot, int32_t terminal, uint32_t hostAddress) {
    Lock lock(mutex_);
    table.TabSock[slot] = terminal;
    // Network byte order, as a real library keeps it.
    const unsigned char bytes[4] = {static_cast<unsigned char>(hostAddress >> 24),
                                    static_cast<unsigned char>(hostAddress >> 16),
                                    static_cast<unsigned char>(hostAddress >> 8),
                                    static_cast<unsigned char>(hostAddress)};
    // Copying the byte array keeps that order whatever the host's endianness.
    std::memcpy(&table.TabUID[slot], bytes, 4);
}

void FakeTerminalLibrary::setType(int32_t terminal, int32_t type) {
    Lock lock(mutex_);
    types_[terminal] = type;
}

QStringList FakeTerminalLibrary::calls() const {
    Lock lock(mutex_);
    return calls_;
}

// Resets the call log and everything sent. Pending queues, the connection table and the terminal
// types stay as they are.
void FakeTerminalLibrary::clearCalls() {
    Lock lock(mutex_);
    calls_.clear();
    sent_.clear();
    pictures_.clear();
    sentRecords_.clear();
}

// Returns a copy taken under the lock, so the caller can inspect it without holding mutex_.
std::vector<FakeTerminalLibrary::Sent> FakeTerminalLibrary::sent() const {
    Lock lock(mutex_);
    return sent_;
}

std::vector<FakeTerminalLibrary::Picture> FakeTerminalLibrary::pictures() const {
    Lock lock(mutex_);
    return pictures_;
}

std::vector<FakeTerminalLibrary::SentRecord> FakeTerminalLibrary::sentRecords() const {
    Lock lock(mutex_);
    return sentRecords_;
}

void FakeTerminalLibrary::vInitialize() {
    Lock lock(mutex_);
    record(QStringLiteral("vInitialize"));
}

int32_t FakeTerminalLibrary::dll_version() {
    Lock lock(mutex_);
    record(QStringLiteral("dll_version"));
    return version;
}

bool FakeTerminalLibrary::tc_startserver() {
    Lock lock(mutex_);
    record(QStringLiteral("tc_startserver"));
    return startResult;
}

// Not noted in calls_. It only reports the text the test put in startFailure.
QString FakeTerminalLibrary::startError() {
    Lock lock(mutex_);
    return startFailure;
}

// Copies the whole connection table to the caller. mode only appears in the log.
bool FakeTerminalLibrary::GetTabConectados(TTABSOCK &t, int32_t mode) {
    Lock lock(mutex_);
    record(QStringLiteral("GetTabConectados(%1)").arg(mode));
    t = table;
    return true;
}

bool FakeTerminalLibrary::TCinet_ntoa(uint32_t address, char *text) {
    Lock lock(mutex_);
    unsigned char b[4];
    std::memcpy(b, &address, 4);
    std::snprintf(text, TL_ADDRESS_SIZE, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    record(QStringLiteral("TCinet_ntoa(%1)").arg(QLatin1String(text)));
    return true;
}

bool FakeTerminalLibrary::bEnviaVivo(int32_t terminal) {
    Lock lock(mutex_);
    record(QStringLiteral("bEnviaVivo(%1)").arg(terminal));
    return true;
}

// Terminals never given to setType get defaultType.
int32_t FakeTerminalLibrary::iTypeTerm(int32_t terminal) {
    Lock lock(mutex_);
    record(QStringLiteral("iTypeTerm(%1)").arg(terminal));
    const auto type = types_.find(terminal);
    return type == types_.end() ? defaultType : type->second;
}

// With nothing queued it returns false and leaves every output untouched. kind is always 0.
bool FakeTerminalLibrary::bReceiveBarcode(int32_t &terminal, int32_t &kind, char *code,
                                          int32_t &count) {
    Lock lock(mutex_);
    record(QStringLiteral("bReceiveBarcode"));
    if (barcodes_.empty())
        return false;
    const Code c = barcodes_.front();
    barcodes_.pop_front();
    terminal = c.terminal;
    kind = 0;
    count = c.count;
    // At most TL_CODE_BUFFER_SIZE - 1 bytes are copied, leaving room for the terminator. count
    // keeps the queued value even when the bytes were cut.
    const auto n = std::min<qsizetype>(c.bytes.size(), TL_CODE_BUFFER_SIZE - 1);
    std::memcpy(code, c.bytes.constData(), static_cast<size_t>(n));
    code[n] = '\0';
    return true;
}

bool FakeTerminalLibrary::bReceiveCardCode(int32_t &terminal, char *code, int32_t &count) {
    Lock lock(mutex_);
    record(QStringLiteral("bReceiveCardCode"));
    if (cards_.empty())
        return false;
    const Code c = cards_.front();
    cards_.pop_front();
    terminal = c.terminal;
    count = c.count;
    const auto n = std::min<qsizetype>(c.bytes.size(), TL_CODE_BUFFER_SIZE - 1);
    std::memcpy(code, c.bytes.constData(), static_cast<size_t>(n));
    code[n] = '\0';
    return true;
}

// Replies come back in the order they were queued.
bool FakeTerminalLibrary::GetResponseCtr(int32_t &terminal, int32_t &code) {
    Lock lock(mutex_);
    record(QStringLiteral("GetResponseCtr"));
    if (replies_.empty())
        return false;
    terminal = replies_.front().terminal;
    code = replies_.front().code;
    replies_.pop_front();
    return true;
}

// Shared by the record receive operations: it notes the name, then moves the front record into out
// by assignment, or returns false when the queue is empty.
template <typename T>
bool FakeTerminalLibrary::take(std::deque<T> &queue, T &out, const char *name) {
    Lock lock(mutex_);
    record(QString::fromLatin1(name));
    if (queue.empty())
        return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

bool FakeTerminalLibrary::bReceiveConfig(TConfigRec &r) {
    return take(configs_, r, "bReceiveConfig");
}
bool FakeTerminalLibrary::bReceiveUpdConfig(TUpdConfigRec &r) {
    return take(updConfigs_, r, "bReceiveUpdConfig");
}
bool FakeTerminalLibrary::bReceiveParam(TParamRec &r) {
    return take(params_, r, "bReceiveParam");
}
bool FakeTerminalLibrary::bReceiveWlanConfig(TWlanConfigRec &r) {
    return take(wlanConfigs_, r, "bReceiveWlanConfig");
}
bool FakeTerminalLibrary::bReceiveMacAddrConfig(TMacAddrRec &r) {
    return take(macAddrs_, r, "bReceiveMacAddrConfig");
}

// The description and price are kept in sent_ with the terminal, so the test can check what would
// have been displayed.
bool FakeTerminalLibrary::bSendProdPrice(int32_t terminal, const char *description,
                                         const char *price) {
    Lock lock(mutex_);
    record(QStringLiteral("bSendProdPrice(%1)").arg(terminal));
    sent_.push_back({QStringLiteral("bSendProdPrice"), terminal, description, price});
    return true;
}

bool FakeTerminalLibrary::bSendProdNotFound(int32_t terminal) {
    Lock lock(mutex_);
    record(QStringLiteral("bSendProdNotFound(%1)").arg(terminal));
    // The not-found sends carry no texts, so both text fields stay empty.
    sent_.push_back({QStringLiteral("bSendProdNotFound"), terminal, {}, {}});
    return true;
}

bool FakeTerminalLibrary::bSendCardBonus(int32_t terminal, const char *text1, const char *text2,
                                         int32_t lines) {
    Lock lock(mutex_);
    record(QStringLiteral("bSendCardBonus(%1,%2)").arg(terminal).arg(lines));
    sent_.push_back({QStringLiteral("bSendCardBonus"), terminal, text1, text2});
    return true;
}

bool FakeTerminalLibrary::bSendCardNotFound(int32_t terminal) {
    Lock lock(mutex_);
    record(QStringLiteral("bSendCardNotFound(%1)").arg(terminal));
    sent_.push_back({QStringLiteral("bSendCardNotFound"), terminal, {}, {}});
    return true;
}

bool FakeTerminalLibrary::bSendDisplayMsg(int32_t terminal, const char *line1, const char *line2,
                                          uint16_t displayTime, int32_t mode) {
    Lock lock(mutex_);
    record(QStringLiteral("bSendDisplayMsg(%1,%2,%3)").arg(terminal).arg(displayTime).arg(mode));
    sent_.push_back({QStringLiteral("bSendDisplayMsg"), terminal, line1, line2});
    return true;
}

bool FakeTerminalLibrary::bSendImageFromFile(int32_t terminal, const char *bitmapPath,
                                             int32_t width, int32_t height, int32_t slot,
                                             int32_t loop, int32_t pause, int32_t flag) {
    // The Picture is built before locking, and it is what both pictures_ and the hook receive.
    const Picture picture{terminal, bitmapPath, width, height, slot, loop, pause, flag};
    std::function<void(const Picture &)> hook;
    {
        Lock lock(mutex_);
        record(QStringLiteral("bSendImageFromFile(%1,%2,%3,%4,%5,%6,%7,%8)")
                   .arg(terminal)
                   .arg(QString::fromLocal8Bit(bitmapPath))
                   .arg(width)
                   .arg(height)
                   .arg(slot)
                   .arg(loop)
                   .arg(pause)
                   .arg(flag));
        pictures_.push_back(picture);
        // The hook is copied under the lock but called after the lock is released. It can then
        // call back into this object, for example calls(), without deadlocking on the
        // non-recursive mutex.
        hook = onPicture;
    }
    if (hook)
        hook(picture);
    return true;
}

// Defines the one-argument operations that only note name(terminal) and succeed, whatever the
// terminal.
#define FAKE_TERMINAL_CALL(name)                                                                   \
    bool FakeTerminalLibrary::name(int32_t terminal) {                                             \
        Lock lock(mutex_);                                                                         \
        record(QStringLiteral(#name "(%1)").arg(terminal));                                        \
        return true;                                                                               \
    }
FAKE_TERMINAL_CALL(bPedeConfig)
FAKE_TERMINAL_CALL(bPedeUpdConfig)
FAKE_TERMINAL_CALL(bPedeParam)
FAKE_TERMINAL_CALL(bPedeWlanConfig)
FAKE_TERMINAL_CALL(bSendAllwaysLive)
FAKE_TERMINAL_CALL(bSendCheckLive)
FAKE_TERMINAL_CALL(bSendRestartSoft)
FAKE_TERMINAL_CALL(bUpdateSoftware)
#undef FAKE_TERMINAL_CALL

bool FakeTerminalLibrary::bPedeMacAddr(int32_t terminal, int32_t interfaceCode) {
    // Written out by hand because it takes a second argument, which is noted next to the terminal.
    Lock lock(mutex_);
    record(QStringLiteral("bPedeMacAddr(%1,%2)").arg(terminal).arg(interfaceCode));
    return true;
}

// Defines the record send operations. Each notes the record's terminal and keeps the record's raw
// sizeof(r) bytes, so the test can compare the whole record as it was passed.
#define FAKE_RECORD_SEND(name, Type)                                                               \
    bool FakeTerminalLibrary::name(const Type &r) {                                                \
        Lock lock(mutex_);                                                                         \
        record(QStringLiteral(#name "(%1)").arg(r.Terminal));                                      \
        sentRecords_.push_back(                                                                    \
            {QStringLiteral(#name), QByteArray(reinterpret_cast<const char *>(&r), sizeof r)});    \
        return true;                                                                               \
    }
FAKE_RECORD_SEND(bMandaConfig, TConfigRec)
FAKE_RECORD_SEND(bMandaUpdConfig, TUpdConfigRec)
FAKE_RECORD_SEND(bMandaParam, TParamRec)
FAKE_RECORD_SEND(bMandaWlanConfig, TWlanConfigRec)
#undef FAKE_RECORD_SEND

} // namespace testing_support
