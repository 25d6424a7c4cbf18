#pragma once
// The wire format between the terminal library and the terminals: the frame
// header, every message of both directions, their encoders and the checked
// decoders that every received byte goes through. docs/terminal-protocol.md
// describes the same format for terminal writers.

#include "termlib.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace termlib::protocol {

inline constexpr uint8_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 2;             // u16 length of what follows
inline constexpr std::size_t kMaxFrameLength = 1536;      // type byte + payload
inline constexpr std::size_t kMaxText = TL_TEXT_SIZE - 1; // display and reply texts
// A received code fits its caller's buffer with its NUL; a bar code also
// leaves room for the prefix byte before it.
inline constexpr std::size_t kMaxBarcode = TL_CODE_BUFFER_SIZE - 2;
inline constexpr std::size_t kMaxCardCode = TL_CODE_BUFFER_SIZE - 1;
inline constexpr std::size_t kMaxCloseText = 200;
inline constexpr int kDisplayWidth = 128;
inline constexpr int kDisplayHeight = 64;
inline constexpr std::size_t kPictureBytes = kDisplayWidth * kDisplayHeight / 8;

enum class MessageType : uint8_t {
    // terminal to server
    Hello = 0x01,
    KeepAliveAck = 0x02,
    Barcode = 0x03,
    CardCode = 0x04,
    Reply = 0x05,
    Record = 0x06,
    // server to terminal
    Welcome = 0x81,
    Closing = 0x82,
    KeepAlive = 0x83,
    Price = 0x84,
    NotFound = 0x85,
    CardBonus = 0x86,
    CardNotFound = 0x87,
    DisplayText = 0x88,
    Picture = 0x89,
    RecordRequest = 0x8A,
    StoreRecord = 0x8B,
    Command = 0x8C,
};

enum class RecordKind : uint8_t {
    Config = 1,
    UpdConfig = 2,
    Param = 3,
    WlanConfig = 4,
    MacAddr = 5,
};

// Size in bytes of a record of that kind; 0 for a value that names no kind.
std::size_t recordSize(RecordKind kind);

enum class CommandCode : uint8_t {
    AlwaysLive = 1,
    CheckLive = 2,
    RestartSoft = 3,
    UpdateSoftware = 4,
};

enum class CloseReason : uint8_t {
    ServerFull = 1,
    UnsupportedVersion = 2,
    Malformed = 3,
    TooLarge = 4,
    NoHello = 5,
    TooSlow = 6,
    ShuttingDown = 7,
};

// --- terminal to server ---
struct Hello {
    uint8_t version = kVersion;
    uint8_t terminalType = 0;
    std::array<uint8_t, 4> address{}; // IPv4, first octet first
};
struct KeepAliveAck {};
struct Barcode {
    uint8_t symbology = 0;
    std::string code;
};
struct CardCode {
    std::string code;
};
struct Reply {
    int32_t code = 0;
    std::optional<int32_t> status;
};
struct Record {
    RecordKind kind = RecordKind::Config;
    std::vector<uint8_t> bytes; // exactly recordSize(kind)
};
using TerminalMessage = std::variant<Hello, KeepAliveAck, Barcode, CardCode, Reply, Record>;

// --- server to terminal ---
struct Welcome {
    uint8_t version = kVersion;
    uint16_t terminal = 0;
};
struct Closing {
    CloseReason reason = CloseReason::Malformed;
    std::string text;
};
struct KeepAlive {};
struct Price {
    std::string description;
    std::string price;
};
struct NotFound {};
struct CardBonus {
    int32_t lines = 0;
    std::string text1;
    std::string text2;
};
struct CardNotFound {};
struct DisplayText {
    uint16_t time = 0;
    int32_t mode = 0;
    std::string line1;
    std::string line2;
};
struct Picture {
    uint8_t slot = 0;
    int32_t loop = 0;
    int32_t pause = 0;
    int32_t flag = 0;
    uint16_t width = 0; // 0 x 0, or kDisplayWidth x kDisplayHeight with pixels
    uint16_t height = 0;
    std::vector<uint8_t> pixels;
};
struct RecordRequest {
    RecordKind kind = RecordKind::Config;
    uint8_t interfaceCode = 0;
};
struct StoreRecord {
    RecordKind kind = RecordKind::Config;
    std::vector<uint8_t> bytes;
};
struct Command {
    CommandCode command = CommandCode::CheckLive;
};
using ServerMessage =
    std::variant<Welcome, Closing, KeepAlive, Price, NotFound, CardBonus, CardNotFound, DisplayText,
                 Picture, RecordRequest, StoreRecord, Command>;

// A whole frame, header included, ready to be written. Texts longer than
// their limit are cut to it.
std::vector<uint8_t> encode(const TerminalMessage &message);
std::vector<uint8_t> encode(const ServerMessage &message);

template <class Message> struct Decoded {
    std::optional<Message> message;
    std::string error; // why the frame was refused when message is empty
};

// frame: the type byte and the payload, as FrameReader hands them out.
Decoded<TerminalMessage> decodeTerminalMessage(std::span<const uint8_t> frame);
Decoded<ServerMessage> decodeServerMessage(std::span<const uint8_t> frame);

// Cuts a byte stream into frames in a fixed buffer. The length in a header is
// checked as soon as the header is complete, before any byte of its body is
// waited for.
class FrameReader {
public:
    enum class Status { Frame, NeedMore, Empty, TooLarge };

    // Room to read into; commit() says how much of it was filled.
    std::span<uint8_t> space();
    void commit(std::size_t count);

    // Frame: frame holds the type byte and payload of the next frame, valid
    // until the next call of space(). Empty and TooLarge are stream errors.
    Status next(std::span<const uint8_t> &frame);

private:
    std::array<uint8_t, kHeaderSize + kMaxFrameLength> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

} // namespace termlib::protocol
