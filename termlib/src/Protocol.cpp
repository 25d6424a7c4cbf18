/*
 * Encodes and decodes the messages exchanged between the server and terminals, and cuts a received
 * byte stream into frames. Each encoder lambda builds a frame with Writer: a header of kHeaderSize
 * bytes whose first two hold the length, low byte first, then the type byte and the fields, all
 * little-endian. A decoder receives one frame without its header and walks the payload with
 * Reader, whose reads check the remaining bytes and fail rather than overrun. A payload must match
 * its message exactly or the frame is refused with a reason. FrameReader keeps received bytes
 * between begin_ and end_: space compacts the buffer and offers its free tail, commit counts the
 * bytes written there, and next cuts off one frame at a time.
 */
#include "Protocol.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace termlib::protocol {

namespace {

// Lets std::visit take one lambda per message alternative; the deduction guide builds the type
// from the lambdas given.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

class Writer {
public:
    // Leaves kHeaderSize zero bytes for finish to fill, then writes the type byte, so the length
    // counts the type byte too; a KeepAlive therefore encodes with length 1.
    explicit Writer(MessageType type) {
        bytes_.reserve(64);
        bytes_.resize(kHeaderSize);
        u8(static_cast<uint8_t>(type));
    }

    void u8(uint8_t value) { bytes_.push_back(value); }
    // Low byte first: 0x1234 is written as 34 12.
    void u16(uint16_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
    }
    // Writes the two's-complement bits low byte first: -1 becomes FF FF FF FF, and 1 becomes 01 00
    // 00 00.
    void i32(int32_t value) {
        const auto v = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<uint8_t>(v >> shift));
    }
    void raw(std::span<const uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    void raw(const std::string &data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    // A text: one length byte, then at most max bytes.
    void text(const std::string &value, std::size_t max) {
        // Longer values are cut to max bytes. n is stored in one byte, so the length is exact only
        // while max is at most 255.
        const std::size_t n = std::min(value.size(), max);
        u8(static_cast<uint8_t>(n));
        bytes_.insert(bytes_.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n));
    }

    std::vector<uint8_t> finish() {
        // Counts every byte after the header, type byte included, and stores the low 16 bits in
        // the first two header bytes, low byte first.
        const std::size_t length = bytes_.size() - kHeaderSize;
        bytes_[0] = static_cast<uint8_t>(length);
        bytes_[1] = static_cast<uint8_t>(length >> 8);
        // The bytes are moved out, so finish is the last call made on a Writer.
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> payload)
        : data_(payload) {}

    bool u8(uint8_t &value) {
        if (left() < 1)
            return false;
        value = data_[pos_++];
        return true;
    }
    bool u16(uint16_t &value) {
        if (left() < 2)
            return false;
        // Reads the two bytes in the same low-byte-first order that Writer::u16 writes.
        value = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool i32(int32_t &value) {
        if (left() < 4)
            return false;
        uint32_t v = 0;
        // Builds the value starting from the highest-addressed byte, which mirrors Writer::i32: 01
        // 00 00 00 reads as 1.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 4;
        value = static_cast<int32_t>(v);
        return true;
    }
    bool text(std::string &value, std::size_t max) {
        uint8_t n = 0;
        // Refuses a length above max or one that runs past the payload. The length byte is already
        // consumed by then, but every decoder abandons the whole frame on a false read.
        if (!u8(n) || n > max || left() < n)
            return false;
        value.assign(reinterpret_cast<const char *>(data_.data() + pos_), n);
        pos_ += n;
        return true;
    }
    // Hands out every remaining byte and leaves the reader done, for fields that end a payload
    // without a length of their own.
    std::span<const uint8_t> rest() {
        auto r = data_.subspan(pos_);
        pos_ = data_.size();
        return r;
    }
    std::size_t left() const { return data_.size() - pos_; }
    bool done() const { return pos_ == data_.size(); }

private:
    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
};

// A kind is valid exactly when recordSize knows it, so recordSize's switch is the single list of
// record kinds.
bool validKind(uint8_t value) {
    return recordSize(static_cast<RecordKind>(value)) != 0;
}

bool hasNul(std::span<const uint8_t> bytes) {
    return std::find(bytes.begin(), bytes.end(), uint8_t{0}) != bytes.end();
}

// Each decoder branch returns either a message with an empty reason or no message with a reason.
template <class M> Decoded<M> refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

template <class M, class T> Decoded<M> accept(T value) {
    return {M{std::move(value)}, {}};
}

} // namespace

// A record's size on the wire is the size of its C struct in this build, so both ends must agree
// on the struct layout. Any value outside the enumerators gives 0.
std::size_t recordSize(RecordKind kind) {
    switch (kind) {
    case RecordKind::Config:
        return sizeof(TConfigRec);
    case RecordKind::UpdConfig:
        return sizeof(TUpdConfigRec);
    case RecordKind::Param:
        return sizeof(TParamRec);
    case RecordKind::WlanConfig:
        return sizeof(TWlanConfigRec);
    case RecordKind::MacAddr:
        return sizeof(TMacAddrRec);
    }
    return 0;
}

std::vector<uint8_t> encode(const TerminalMessage &message) {
    return std::visit(
        Overloaded{
            [](const Hello &m) {
                Writer w(MessageType::Hello);
                w.u8(m.version);
                w.u8(m.terminalType);
                // The address goes out as raw bytes with no length of its own; the decoder takes
                // it from whatever remains.
                w.raw(m.address);
                return w.finish();
            },
            [](const KeepAliveAck &) { return Writer(MessageType::KeepAliveAck).finish(); },
            [](const Barcode &m) {
                Writer w(MessageType::Barcode);
                w.u8(m.symbology);
                // Codes are cut to kMaxBarcode bytes and carry no length byte; the frame length
                // marks where they end.
                w.raw(m.code.substr(0, kMaxBarcode));
                return w.finish();
            },
            [](const CardCode &m) {
                Writer w(MessageType::CardCode);
                w.raw(m.code.substr(0, kMaxCardCode));
                return w.finish();
            },
            [](const Reply &m) {
                Writer w(MessageType::Reply);
                w.i32(m.code);
                // With a status the payload is 8 bytes, without one it is 4, and the decoder tells
                // the two apart by that size.
                if (m.status)
                    w.i32(*m.status);
                return w.finish();
            },
            [](const Record &m) {
                Writer w(MessageType::Record);
                w.u8(static_cast<uint8_t>(m.kind));
                // The record bytes follow the kind unframed; the decoder checks their count
                // against recordSize for that kind.
                w.raw(m.bytes);
                return w.finish();
            },
        },
        message);
}

std::vector<uint8_t> encode(const ServerMessage &message) {
    return std::visit(
        Overloaded{
            [](const Welcome &m) {
                Writer w(MessageType::Welcome);
                w.u8(m.version);
                w.u16(m.terminal);
                return w.finish();
            },
            [](const Closing &m) {
                Writer w(MessageType::Closing);
                w.u8(static_cast<uint8_t>(m.reason));
                // The closing text is cut to kMaxCloseText bytes, the same limit the decoder
                // enforces.
                w.text(m.text, kMaxCloseText);
                return w.finish();
            },
            [](const KeepAlive &) { return Writer(MessageType::KeepAlive).finish(); },
            [](const Price &m) {
                Writer w(MessageType::Price);
                w.text(m.description, kMaxText);
                w.text(m.price, kMaxText);
                return w.finish();
            },
            [](const NotFound &) { return Writer(MessageType::NotFound).finish(); },
            [](const CardBonus &m) {
                Writer w(MessageType::CardBonus);
                w.i32(m.lines);
                w.text(m.text1, kMaxText);
                w.text(m.text2, kMaxText);
                return w.finish();
            },
            [](const CardNotFound &) { return Writer(MessageType::CardNotFound).finish(); },
            [](const DisplayText &m) {
                Writer w(MessageType::DisplayText);
                w.u16(m.time);
                w.i32(m.mode);
                w.text(m.line1, kMaxText);
                w.text(m.line2, kMaxText);
                return w.finish();
            },
            [](const Picture &m) {
                Writer w(MessageType::Picture);
                w.u8(m.slot);
                w.i32(m.loop);
                w.i32(m.pause);
                w.i32(m.flag);
                w.u16(m.width);
                w.u16(m.height);
                // Pixels are written as given. The decoder accepts only 0 bytes at 0 x 0, or
                // kPictureBytes at 128 x 64.
                w.raw(m.pixels);
                return w.finish();
            },
            [](const RecordRequest &m) {
                Writer w(MessageType::RecordRequest);
                w.u8(static_cast<uint8_t>(m.kind));
                w.u8(m.interfaceCode);
                return w.finish();
            },
            [](const StoreRecord &m) {
                Writer w(MessageType::StoreRecord);
                w.u8(static_cast<uint8_t>(m.kind));
                w.raw(m.bytes);
                return w.finish();
            },
            [](const Command &m) {
                Writer w(MessageType::Command);
                w.u8(static_cast<uint8_t>(m.command));
                return w.finish();
            },
        },
        message);
}

// Byte 0 of the frame is the type and the rest is the payload. Each branch checks the payload's
// exact shape and refuses it whole if bytes are missing or left over.
Decoded<TerminalMessage> decodeTerminalMessage(std::span<const uint8_t> frame) {
    using D = Decoded<TerminalMessage>;
    if (frame.empty())
        return refuse<TerminalMessage>("empty frame");
    Reader r(frame.subspan(1));
    switch (static_cast<MessageType>(frame[0])) {
    case MessageType::Hello: {
        Hello m;
        // Two one-byte fields followed by exactly four address bytes, six bytes in all.
        if (!r.u8(m.version) || !r.u8(m.terminalType) || r.left() != 4)
            return refuse<TerminalMessage>("hello: payload must be 6 bytes");
        const auto address = r.rest();
        std::copy(address.begin(), address.end(), m.address.begin());
        return accept<TerminalMessage>(m);
    }
    case MessageType::KeepAliveAck:
        if (!r.done())
            return refuse<TerminalMessage>("keep-alive answer: payload must be empty");
        return accept<TerminalMessage>(KeepAliveAck{});
    case MessageType::Barcode: {
        Barcode m;
        if (!r.u8(m.symbology))
            return refuse<TerminalMessage>("bar code: symbology byte missing");
        const auto code = r.rest();
        // Accepts 1 to kMaxBarcode bytes with no NUL among them, since the code is later handed to
        // callers as NUL-terminated text, where an inner NUL would cut it short.
        if (code.empty() || code.size() > kMaxBarcode || hasNul(code))
            return refuse<TerminalMessage>("bar code: 1 to 1022 bytes without NUL");
        m.code.assign(code.begin(), code.end());
        return accept<TerminalMessage>(std::move(m));
    }
    case MessageType::CardCode: {
        const auto code = r.rest();
        if (code.empty() || code.size() > kMaxCardCode || hasNul(code))
            return refuse<TerminalMessage>("card code: 1 to 1023 bytes without NUL");
        return accept<TerminalMessage>(CardCode{std::string(code.begin(), code.end())});
    }
    case MessageType::Reply: {
        Reply m;
        if (!r.i32(m.code))
            return refuse<TerminalMessage>("reply: code missing");
        // A reply is 4 bytes, or 8 when a status follows; a 12-byte payload fails the second done
        // check.
        if (!r.done()) {
            int32_t status = 0;
            if (!r.i32(status) || !r.done())
                return refuse<TerminalMessage>("reply: payload must be 4 or 8 bytes");
            m.status = status;
        }
        return accept<TerminalMessage>(m);
    }
    case MessageType::Record: {
        uint8_t kind = 0;
        if (!r.u8(kind) || !validKind(kind))
            return refuse<TerminalMessage>("record: unknown kind");
        Record m{static_cast<RecordKind>(kind), {}};
        const auto bytes = r.rest();
        // The payload must be exactly the size of the C struct for its kind, so a record can be
        // copied straight into that struct.
        if (bytes.size() != recordSize(m.kind))
            return refuse<TerminalMessage>("record: wrong size for its kind");
        m.bytes.assign(bytes.begin(), bytes.end());
        return accept<TerminalMessage>(std::move(m));
    }
    default:
        break;
    }
    // Also reached for type bytes that name no enumerator, since the cast into MessageType accepts
    // any value.
    return D{std::nullopt, "unknown message type"};
}

Decoded<ServerMessage> decodeServerMessage(std::span<const uint8_t> frame) {
    if (frame.empty())
        return refuse<ServerMessage>("empty frame");
    Reader r(frame.subspan(1));
    const auto bad = [](const char *why) {
        return refuse<ServerMessage>(why);
    };
    switch (static_cast<MessageType>(frame[0])) {
    case MessageType::Welcome: {
        Welcome m;
        if (!r.u8(m.version) || !r.u16(m.terminal) || !r.done())
            return bad("welcome: payload must be 3 bytes");
        return accept<ServerMessage>(m);
    }
    case MessageType::Closing: {
        Closing m;
        uint8_t reason = 0;
        if (!r.u8(reason) || !r.text(m.text, kMaxCloseText) || !r.done())
            return bad("closing: malformed");
        m.reason = static_cast<CloseReason>(reason);
        return accept<ServerMessage>(std::move(m));
    }
    case MessageType::KeepAlive:
        if (!r.done())
            return bad("keep-alive: payload must be empty");
        return accept<ServerMessage>(KeepAlive{});
    case MessageType::Price: {
        Price m;
        if (!r.text(m.description, kMaxText) || !r.text(m.price, kMaxText) || !r.done())
            return bad("price: malformed");
        return accept<ServerMessage>(std::move(m));
    }
    case MessageType::NotFound:
        if (!r.done())
            return bad("not found: payload must be empty");
        return accept<ServerMessage>(NotFound{});
    case MessageType::CardBonus: {
        CardBonus m;
        if (!r.i32(m.lines) || !r.text(m.text1, kMaxText) || !r.text(m.text2, kMaxText) ||
            !r.done())
            return bad("card bonus: malformed");
        return accept<ServerMessage>(std::move(m));
    }
    case MessageType::CardNotFound:
        if (!r.done())
            return bad("card not found: payload must be empty");
        return accept<ServerMessage>(CardNotFound{});
    case MessageType::DisplayText: {
        DisplayText m;
        if (!r.u16(m.time) || !r.i32(m.mode) || !r.text(m.line1, kMaxText) ||
            !r.text(m.line2, kMaxText) || !r.done())
            return bad("display text: malformed");
        return accept<ServerMessage>(std::move(m));
    }
    case MessageType::Picture: {
        Picture m;
        if (!r.u8(m.slot) || !r.i32(m.loop) || !r.i32(m.pause) || !r.i32(m.flag) ||
            !r.u16(m.width) || !r.u16(m.height))
            return bad("picture: header incomplete");
        // Only two shapes pass: 0 x 0 with no pixel bytes, or 128 x 64 with exactly kPictureBytes.
        // A 128 x 64 picture carrying 1000 bytes is refused.
        const bool none = m.width == 0 && m.height == 0;
        const bool display = m.width == kDisplayWidth && m.height == kDisplayHeight;
        if (!none && !display)
            return bad("picture: size must be 0 x 0 or 128 x 64");
        const auto pixels = r.rest();
        if (pixels.size() != (none ? 0 : kPictureBytes))
            return bad("picture: pixel bytes do not match the size");
        m.pixels.assign(pixels.begin(), pixels.end());
        return accept<ServerMessage>(std::move(m));
    }
    case MessageType::RecordRequest: {
        uint8_t kind = 0;
        RecordRequest m;
        if (!r.u8(kind) || !validKind(kind) || !r.u8(m.interfaceCode) || !r.done())
            return bad("record request: malformed");
        m.kind = static_cast<RecordKind>(kind);
        return accept<ServerMessage>(m);
    }
    case MessageType::StoreRecord: {
        uint8_t kind = 0;
        // MacAddr is a valid kind but is refused here, so a MacAddr record can be requested and
        // received but never stored.
        if (!r.u8(kind) || !validKind(kind) || static_cast<RecordKind>(kind) == RecordKind::MacAddr)
            return bad("store record: unknown kind");
        StoreRecord m{static_cast<RecordKind>(kind), {}};
        const auto bytes = r.rest();
        if (bytes.size() != recordSize(m.kind))
            return bad("store record: wrong size for its kind");
        m.bytes.assign(bytes.begin(), bytes.end());
        return accept<ServerMessage>(std::move(m));
    }
    case MessageType::Command: {
        uint8_t command = 0;
        // Only command codes 1 to 4 are accepted, with nothing after the code byte.
        if (!r.u8(command) || command < 1 || command > 4 || !r.done())
            return bad("command: unknown command");
        return accept<ServerMessage>(Command{static_cast<CommandCode>(command)});
    }
    default:
        break;
    }
    return bad("unknown message type");
}

std::span<uint8_t> FrameReader::space() {
    if (begin_ > 0) {
        // Unread bytes move to the front before the free tail is offered: with begin_ 10 and end_
        // 30, 20 bytes move to offset 0 and the space starts at 20. This invalidates any frame
        // span handed out earlier. If the buffer is full of one incomplete frame, the span
        // returned is empty.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    return std::span<uint8_t>(buffer_).subspan(end_);
}

void FrameReader::commit(std::size_t count) {
    // Clamped to the buffer's size, so a count larger than the space handed out cannot push end_
    // past the buffer.
    end_ = std::min(end_ + count, buffer_.size());
}

FrameReader::Status FrameReader::next(std::span<const uint8_t> &frame) {
    const std::size_t available = end_ - begin_;
    if (available < kHeaderSize)
        return Status::NeedMore;
    // The length is read low byte first, as Writer::finish stores it. A zero length is reported as
    // Empty and an oversized one as TooLarge from the header alone; neither consumes anything, so
    // the caller decides what happens to the stream.
    const std::size_t length = buffer_[begin_] | (buffer_[begin_ + 1] << 8);
    if (length == 0)
        return Status::Empty;
    if (length > kMaxFrameLength)
        return Status::TooLarge;
    if (available < kHeaderSize + length)
        return Status::NeedMore;
    // The frame excludes the header and points into buffer_, so it stays valid only until space
    // moves the bytes.
    frame = std::span<const uint8_t>(buffer_).subspan(begin_ + kHeaderSize, length);
    begin_ += kHeaderSize + length;
    return Status::Frame;
}

} // namespace termlib::protocol
