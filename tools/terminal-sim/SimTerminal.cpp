/*
 * Simulates one price-checker terminal talking to the server over a TCP socket with asio. connect
 * sends a Hello and starts a read loop that splits incoming bytes into frames, decodes each into a
 * server message and dispatches it in handle. Bar codes and cards sent by scan and presentCard
 * wait in FIFO queues until a price or card answer pairs with them, or until expire drops them.
 * Four settings records are kept as raw structs copied byte for byte to and from the wire.
 * Outgoing frames go through a queue that keeps one write in flight. Async callbacks hold
 * shared_from_this, so the object must be owned by a shared_ptr before connect.
 */
#include "SimTerminal.h"

#include "Bitmap.h"
#include "Windows1252.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sim {

namespace proto = termlib::protocol;
using asio::ip::tcp;
using termlib::text::utf8FromWindows1252;

namespace {

template <std::size_t N> void setText(char (&field)[N], const std::string &value) {
    std::memset(field, 0, N);
    std::memcpy(field, value.data(), std::min(N, value.size()));
}

// Stops at the first NUL or after N bytes, which covers fields filled to the brim by setText, then
// converts from Windows-1252 to UTF-8 for display.
template <std::size_t N> std::string getText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return utf8FromWindows1252(std::string(field, n));
}

// Copies the struct's in-memory image, padding included, so the record's wire layout is exactly
// the struct layout.
template <class Record> std::vector<uint8_t> bytesOf(const Record &record) {
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// A payload whose size differs from the struct leaves the record unchanged.
template <class Record> void assign(Record &record, const std::vector<uint8_t> &bytes) {
    if (bytes.size() == sizeof record)
        std::memcpy(&record, bytes.data(), sizeof record);
}

// Text for event lines only; a code outside the four cases yields "?".
const char *commandName(proto::CommandCode command) {
    switch (command) {
    case proto::CommandCode::AlwaysLive:
        return "always-live";
    case proto::CommandCode::CheckLive:
        return "check-live";
    case proto::CommandCode::RestartSoft:
        return "restart-soft";
    case proto::CommandCode::UpdateSoftware:
        return "update-software";
    }
    return "?";
}

// A code outside the four cases yields 0, and handle still sends that 0 as the reply.
int32_t commandReply(proto::CommandCode command) {
    switch (command) {
    case proto::CommandCode::AlwaysLive:
        return TL_REPLY_ALWAYS_LIVE;
    case proto::CommandCode::CheckLive:
        return TL_REPLY_CHECK_LIVE;
    case proto::CommandCode::RestartSoft:
        return TL_REPLY_RESTART_SOFT;
    case proto::CommandCode::UpdateSoftware:
        return TL_REPLY_UPDATE_SOFTWARE;
    }
    return 0;
}

} // namespace

// Fills the records with defaults so that reads before any store return something. TerminalIP is
// overwritten with the announced address once connected. The name pads to at least four digits:
// index 7 gives "SIM-0007".
SimTerminal::SimTerminal(asio::io_context &io, TerminalSetup setup, Handlers handlers)
    : socket_(io)
    , setup_(std::move(setup))
    , handlers_(std::move(handlers)) {
    const int n = setup_.index;
    setText(config_.ServerIP, setup_.server.address().to_string());
    setText(config_.TerminalIP, "0.0.0.0");
    setText(config_.NetMask, "255.255.255.0");
    setText(config_.Text1, "Consulte aqui");
    setText(config_.Text2, "o seu pre\xE7o");
    setText(config_.Text3, "Passe o produto");
    setText(config_.Text4, "no leitor");
    config_.DisplayTime = 5;
    setText(updConfig_.Gateway, "0.0.0.0");
    setText(updConfig_.NameServer, "0.0.0.0");
    char name[32];
    std::snprintf(name, sizeof name, "SIM-%04d", n);
    setText(updConfig_.TCName, name);
    param_.DynamicIP = 1;
    param_.FindServer = 1;
    wlan_.Channel = 1;
}

void SimTerminal::connect() {
    // On failure only the closed handler is told; open_ stays false, so later writes are dropped.
    socket_.async_connect(setup_.server, [self = shared_from_this()](asio::error_code ec) {
        if (ec) {
            if (self->handlers_.closed)
                self->handlers_.closed(*self, "cannot connect: " + ec.message());
            return;
        }
        // Set before the first write, because write discards frames while open_ is false.
        self->open_ = true;
        asio::error_code ignored;
        self->socket_.set_option(tcp::no_delay(true), ignored);
        proto::Hello hello;
        hello.terminalType = self->setup_.type;
        // A configured address wins; otherwise the socket's local IPv4 address is announced, and
        // if neither is available Hello keeps its default address.
        if (self->setup_.address) {
            hello.address = *self->setup_.address;
        } else {
            const auto local = self->socket_.local_endpoint(ignored);
            if (!ignored && local.address().is_v4())
                hello.address = local.address().to_v4().to_bytes();
        }
        setText(self->config_.TerminalIP, asio::ip::address_v4(hello.address).to_string());
        self->write(proto::encode(proto::TerminalMessage{hello}));
        self->read();
    });
}

void SimTerminal::scan(const std::string &code) {
    // Queued with its send time before the frame goes out, so the next price or not-found answer
    // pairs with the oldest pending scan.
    barcodes_.push_back({false, code, Clock::now()});
    write(proto::encode(proto::TerminalMessage{proto::Barcode{'E', code}}));
}

void SimTerminal::presentCard(const std::string &code) {
    cards_.push_back({true, code, Clock::now()});
    write(proto::encode(proto::TerminalMessage{proto::CardCode{code}}));
}

void SimTerminal::sendReply(int32_t code, std::optional<int32_t> status) {
    write(proto::encode(proto::TerminalMessage{proto::Reply{code, status}}));
}

void SimTerminal::askPictures() {
    // Only the time of the request is kept; the pictures themselves arrive later as Picture
    // messages.
    askedPictures_ = Clock::now();
    sendReply(TL_REPLY_WANTS_IMAGES);
}

void SimTerminal::close() {
    // Repeated calls do nothing. Callbacks still pending after the socket closes see open_ false
    // and return.
    if (!open_)
        return;
    open_ = false;
    ready_ = false;
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

// Scans older than timeout are removed from the front of each queue; the queues are in send order,
// so the loop stops at the first recent one. Each removal raises the owed count, so a late answer
// is discarded instead of being matched to a newer scan. Example with timeout 2 s and scans at t
// and t+3 s, checked at t+4 s: only the first expires.
std::vector<Scan> SimTerminal::expire(Clock::duration timeout) {
    std::vector<Scan> expired;
    const auto now = Clock::now();
    for (const bool card : {false, true}) {
        auto &queue = card ? cards_ : barcodes_;
        while (!queue.empty() && now - queue.front().sent > timeout) {
            expired.push_back(std::move(queue.front()));
            queue.pop_front();
            ++(card ? owedCards_ : owedBarcodes_);
        }
    }
    return expired;
}

// A readable summary of all four records plus both MAC addresses, with text fields converted to
// UTF-8.
std::string SimTerminal::describeRecords() const {
    std::ostringstream out;
    out << "network: server " << getText(config_.ServerIP) << ", terminal "
        << getText(config_.TerminalIP) << ", netmask " << getText(config_.NetMask) << ", texts \""
        << getText(config_.Text1) << "\" \"" << getText(config_.Text2) << "\" \""
        << getText(config_.Text3) << "\" \"" << getText(config_.Text4) << "\", display time "
        << int(config_.DisplayTime) << "\n";
    out << "update: gateway " << getText(updConfig_.Gateway) << ", name server "
        << getText(updConfig_.NameServer) << ", name " << getText(updConfig_.TCName)
        << ", server \"" << getText(updConfig_.UpdServer) << "\", user "
        << getText(updConfig_.UpdUser) << "\n";
    out << "extras: dynamic ip " << int(param_.DynamicIP) << ", find server "
        << int(param_.FindServer) << "\n";
    out << "wifi: enabled " << int(wlan_.WifiEnabled) << ", mode " << int(wlan_.WifiMode)
        << ", ssid \"" << getText(wlan_.SSID) << "\", channel " << int(wlan_.Channel) << ", wep "
        << int(wlan_.UseWEP) << "\n";
    out << "mac: wired " << macAddress(0) << ", wireless " << macAddress(1);
    return out.str();
}

void SimTerminal::read() {
    // Reads straight into the frame reader's free space; commit then makes those n bytes available
    // to next.
    auto space = reader_.space();
    socket_.async_read_some(
        asio::buffer(space.data(), space.size()),
        [self = shared_from_this()](asio::error_code ec, std::size_t n) {
            if (!self->open_)
                return;
            if (ec) {
                self->fail(ec == asio::error::eof ? "server closed the connection" : ec.message());
                return;
            }
            self->reader_.commit(n);
            std::span<const uint8_t> frame;
            // Drains every complete frame already buffered. NeedMore ends the loop and re-arms the
            // read; any other non-frame status closes the connection.
            for (;;) {
                const auto status = self->reader_.next(frame);
                if (status == proto::FrameReader::Status::NeedMore)
                    break;
                if (status != proto::FrameReader::Status::Frame) {
                    self->fail("bad frame from the server");
                    return;
                }
                self->onFrame(frame);
                // A handler may have closed the connection, for example on Closing or a bad
                // message; then no further frames are handled and the read is not re-armed.
                if (!self->open_)
                    return;
            }
            self->read();
        });
}

void SimTerminal::onFrame(std::span<const uint8_t> frame) {
    auto decoded = proto::decodeServerMessage(frame);
    if (!decoded.message) {
        fail("bad message from the server: " + decoded.error);
        return;
    }
    handle(*decoded.message);
}

// Price and NotFound answer the bar-code queue, CardBonus and CardNotFound the card queue. The
// other messages are logged, stored or answered directly.
void SimTerminal::handle(const proto::ServerMessage &message) {
    std::visit(
        [&](const auto &m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, proto::Welcome>) {
                id_ = m.terminal;
                ready_ = true;
                if (handlers_.ready)
                    handlers_.ready(*this);
            } else if constexpr (std::is_same_v<M, proto::Closing>) {
                fail("server closed the connection: " + utf8FromWindows1252(m.text));
            } else if constexpr (std::is_same_v<M, proto::KeepAlive>) {
                write(proto::encode(proto::TerminalMessage{proto::KeepAliveAck{}}));
            } else if constexpr (std::is_same_v<M, proto::Price>) {
                answer(false, {Answer::Price, m.description, m.price});
            } else if constexpr (std::is_same_v<M, proto::NotFound>) {
                answer(false, {Answer::NotFound, {}, {}});
            } else if constexpr (std::is_same_v<M, proto::CardBonus>) {
                answer(true, {Answer::CardBonus, m.text1, m.text2});
            } else if constexpr (std::is_same_v<M, proto::CardNotFound>) {
                answer(true, {Answer::CardNotFound, {}, {}});
            } else if constexpr (std::is_same_v<M, proto::DisplayText>) {
                event("DISPLAY \"" + utf8FromWindows1252(m.line1) + "\" \"" +
                      utf8FromWindows1252(m.line2) + "\" time " + std::to_string(m.time));
            } else if constexpr (std::is_same_v<M, proto::Picture>) {
                storePicture(m);
                ++picturesReceived_;
                if (handlers_.picture)
                    handlers_.picture(*this);
            } else if constexpr (std::is_same_v<M, proto::RecordRequest>) {
                sendRecord(m.kind, m.interfaceCode);
            } else if constexpr (std::is_same_v<M, proto::StoreRecord>) {
                storeRecord(m);
            } else if constexpr (std::is_same_v<M, proto::Command>) {
                const int32_t reply = commandReply(m.command);
                event(std::string("COMMAND ") + commandName(m.command) + " -> reply " +
                      std::to_string(reply));
                sendReply(reply);
            }
        },
        message);
}

// Owed answers are consumed before the queue is used. Example: one bar code expired, so
// owedBarcodes_ is 1; the next Price answer lowers it to 0, counts as late and leaves the queue
// untouched, and the answer after that pairs with the queue's front.
void SimTerminal::answer(bool card, Answer answer) {
    auto &queue = card ? cards_ : barcodes_;
    int &owed = card ? owedCards_ : owedBarcodes_;
    if (owed > 0) {
        --owed;
        ++late_;
        event(std::string("LATE ") + (card ? "card" : "bar code") + " answer ignored");
        return;
    }
    if (queue.empty()) {
        event(std::string("UNASKED ") + (card ? "card" : "bar code") + " answer ignored");
        return;
    }
    Scan scan = std::move(queue.front());
    queue.pop_front();
    if (handlers_.answered)
        handlers_.answered(*this, scan, answer);
}

// Slot 7 of terminal 3 becomes "t3-slot007.bmp". The file is written under a .tmp name and
// renamed, so the final name only appears once its bytes are complete. A failed create_directories
// is ignored here and shows up as a write failure.
void SimTerminal::storePicture(const proto::Picture &picture) {
    std::string line = "PICTURE slot " + std::to_string(picture.slot) + " loop " +
                       std::to_string(picture.loop) + " pause " + std::to_string(picture.pause) +
                       " flag " + std::to_string(picture.flag);
    if (picture.pixels.empty()) {
        event(line + " (no picture)");
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "t%d-slot%03d.bmp", setup_.index, int(picture.slot));
    const auto path = setup_.pictures / name;
    auto temporary = path;
    temporary += ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(setup_.pictures, ec);
    const auto bytes = termlib::bitmap::bmpFromDisplayPixels(picture.pixels);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            event(line + " NOT STORED: cannot write " + temporary.string());
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    // picturesReceived_ counts every Picture message, but this counter only counts files that
    // reached their final name.
    if (!ec)
        ++picturesStored_;
    event(line + (ec ? " NOT STORED: " + ec.message() : " -> " + path.string()));
}

// A first octet of 02 marks a locally administered address. The last three octets come from the
// terminal index: interface 1 of terminal 5 gives "02:5C:01:00:00:05". Seventeen characters plus
// the NUL fill text exactly.
std::string SimTerminal::macAddress(int interfaceIndex) const {
    char text[18];
    std::snprintf(text, sizeof text, "02:5C:%02X:%02X:%02X:%02X", interfaceIndex & 0xFF,
                  (setup_.index >> 16) & 0xFF, (setup_.index >> 8) & 0xFF, setup_.index & 0xFF);
    return text;
}

void SimTerminal::sendRecord(proto::RecordKind kind, uint8_t interfaceCode) {
    std::vector<uint8_t> bytes;
    std::string what;
    switch (kind) {
    case proto::RecordKind::Config:
        bytes = bytesOf(config_);
        what = "network settings";
        break;
    case proto::RecordKind::UpdConfig:
        bytes = bytesOf(updConfig_);
        what = "update settings";
        break;
    case proto::RecordKind::Param:
        bytes = bytesOf(param_);
        what = "extras";
        break;
    case proto::RecordKind::WlanConfig:
        bytes = bytesOf(wlan_);
        what = "wifi settings";
        break;
    case proto::RecordKind::MacAddr: {
        // 9 asks for the interface in use: the wired one.
        TMacAddrRec mac{};
        // Only interfaces 0 and 1 get an address; any other code is echoed in Interface with
        // MacAddr left zeroed, while the event names the code as received.
        const int chosen = interfaceCode == 9 ? 0 : interfaceCode;
        mac.Interface = static_cast<uint8_t>(chosen);
        if (chosen == 0 || chosen == 1)
            setText(mac.MacAddr, macAddress(chosen));
        bytes = bytesOf(mac);
        what = "MAC address of interface " + std::to_string(interfaceCode);
        break;
    }
    }
    event("RECORD asked: " + what);
    write(proto::encode(proto::TerminalMessage{proto::Record{kind, std::move(bytes)}}));
}

void SimTerminal::storeRecord(const proto::StoreRecord &record) {
    // Stored network settings get no reply frame; a MacAddr store is ignored without an event.
    int32_t reply = 0;
    std::string what;
    switch (record.kind) {
    case proto::RecordKind::Config:
        assign(config_, record.bytes);
        what = "network settings";
        break;
    case proto::RecordKind::UpdConfig:
        assign(updConfig_, record.bytes);
        what = "update settings";
        reply = TL_REPLY_UPD_CONFIG_STORED;
        break;
    case proto::RecordKind::Param:
        assign(param_, record.bytes);
        what = "extras";
        reply = TL_REPLY_PARAM_STORED;
        break;
    case proto::RecordKind::WlanConfig:
        assign(wlan_, record.bytes);
        what = "wifi settings";
        reply = TL_REPLY_WLAN_CONFIG_STORED;
        break;
    case proto::RecordKind::MacAddr:
        return;
    }
    event("RECORD stored: " + what + (reply ? " -> reply " + std::to_string(reply) : ""));
    if (reply)
        sendReply(reply);
}

void SimTerminal::write(std::vector<uint8_t> frame) {
    // Frames are dropped once the connection is closed, so late callers need no check.
    if (!open_)
        return;
    outbox_.push_back(std::move(frame));
    writeNext();
}

void SimTerminal::writeNext() {
    // Keeps one async_write in flight so frames never interleave on the socket. The front frame
    // stays in outbox_ until its write completes, because the asio buffer points into it.
    if (writing_ || outbox_.empty())
        return;
    writing_ = true;
    asio::async_write(socket_, asio::buffer(outbox_.front()),
                      [self = shared_from_this()](asio::error_code ec, std::size_t) {
                          self->writing_ = false;
                          if (!self->open_)
                              return;
                          if (ec) {
                              self->fail(ec.message());
                              return;
                          }
                          self->outbox_.pop_front();
                          self->writeNext();
                      });
}

void SimTerminal::fail(const std::string &why) {
    // The open_ check means only the first failure closes the socket and reaches the closed
    // handler; later ones are silent.
    if (!open_)
        return;
    close();
    if (handlers_.closed)
        handlers_.closed(*this, why);
}

void SimTerminal::event(const std::string &line) {
    if (handlers_.event)
        handlers_.event(*this, line);
}

} // namespace sim
