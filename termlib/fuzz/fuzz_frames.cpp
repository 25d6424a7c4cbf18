// Fuzz target of the frame reader and both message decoders. The first byte
// of an input picks the size of the pieces the rest arrives in, as a socket
// would hand it out. Every message that decodes must encode back to exactly
// the frame it came from.

#include "Protocol.h"

#include <algorithm>
#include <cstring>

namespace proto = termlib::protocol;

namespace {

template <class Message> void roundTrip(std::span<const uint8_t> frame, const Message &message) {
    const auto bytes = proto::encode(message);
    if (bytes.size() != proto::kHeaderSize + frame.size() ||
        !std::equal(frame.begin(), frame.end(), bytes.begin() + proto::kHeaderSize))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    ++data;
    --size;
    proto::FrameReader reader;
    std::size_t pos = 0;
    while (pos < size) {
        const auto space = reader.space();
        if (space.empty())
            __builtin_trap(); // a full buffer always holds a whole frame
        const std::size_t n = std::min({piece, space.size(), size - pos});
        std::memcpy(space.data(), data + pos, n);
        reader.commit(n);
        pos += n;
        for (;;) {
            std::span<const uint8_t> frame;
            const auto status = reader.next(frame);
            if (status == proto::FrameReader::Status::NeedMore)
                break;
            if (status != proto::FrameReader::Status::Frame)
                return 0;
            if (frame.empty() || frame.size() > proto::kMaxFrameLength)
                __builtin_trap();
            if (const auto t = proto::decodeTerminalMessage(frame); t.message)
                roundTrip(frame, *t.message);
            if (const auto s = proto::decodeServerMessage(frame); s.message)
                roundTrip(frame, *s.message);
        }
    }
    return 0;
}
