/*
 * Plays a terminal against the library's server on loopback: join connects, sends Hello and waits
 * for Welcome; send and sendRaw write synchronously; receive takes frames from reader_ and refills
 * it through fill, which runs the shared io_context for a bounded time. ended_ is set once a read
 * fails or close is called, after which fill reads no more. Because fill restarts and runs io_,
 * the context must not be run elsewhere during these calls.
 */
#include "TestTerminal.h"

namespace testing_support {

namespace proto = termlib::protocol;
using asio::ip::tcp;

TestTerminal::TestTerminal(asio::io_context &io, uint16_t port)
    : io_(io)
    , socket_(io)
    , port_(port) {}

bool TestTerminal::connect() {
    asio::error_code ec;
    socket_.open(tcp::v4(), ec);
    // The receive buffer is set after open and before connect.
    if (!ec && receiveBufferSize > 0)
        socket_.set_option(asio::socket_base::receive_buffer_size(receiveBufferSize), ec);
    if (!ec)
        socket_.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port_), ec);
    if (!ec)
        socket_.set_option(tcp::no_delay(true), ec);
    return !ec;
}

uint16_t TestTerminal::join(uint8_t type, std::array<uint8_t, 4> address) {
    // Returns 0 when the connection fails or no Welcome comes.
    if (!connect())
        return 0;
    send(proto::Hello{proto::kVersion, type, address});
    const auto welcome = expect<proto::Welcome>();
    id_ = welcome ? welcome->terminal : 0;
    return id_;
}

void TestTerminal::send(const proto::TerminalMessage &message) {
    sendRaw(proto::encode(message));
}

void TestTerminal::sendRaw(const std::vector<uint8_t> &bytes) {
    asio::error_code ec;
    // Write errors are ignored; a broken connection shows on the next read.
    asio::write(socket_, asio::buffer(bytes), ec);
}

bool TestTerminal::fill(std::chrono::milliseconds timeout) {
    if (ended_)
        return false;
    bool done = false;
    asio::error_code error;
    std::size_t got = 0;
    auto space = reader_.space();
    // The handler writes to locals of this call, so the read must complete before fill returns.
    socket_.async_read_some(asio::buffer(space.data(), space.size()),
                            [&](asio::error_code ec, std::size_t n) {
                                done = true;
                                error = ec;
                                got = n;
                            });
    // Restart is needed after an earlier run stopped.
    io_.restart();
    io_.run_for(timeout);
    if (!done) {
        asio::error_code ignored;
        // On timeout the read is cancelled and io_ run until the aborted handler has run; a
        // timeout does not end the terminal.
        socket_.cancel(ignored);
        io_.restart();
        io_.run();
        return false;
    }
    // Any read error, end of stream included, ends the terminal.
    if (error) {
        ended_ = true;
        return false;
    }
    reader_.commit(got);
    return true;
}

std::optional<proto::ServerMessage> TestTerminal::receive(std::chrono::milliseconds timeout,
                                                          bool keepAlives) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::span<const uint8_t> frame;
        // Frames already buffered are returned before reading more.
        if (reader_.next(frame) == proto::FrameReader::Status::Frame) {
            auto decoded = proto::decodeServerMessage(frame);
            // A frame that does not decode gives nothing.
            if (!decoded.message)
                return std::nullopt;
            // The Closing reason is kept, and the message is still returned.
            if (const auto *closing = std::get_if<proto::Closing>(&*decoded.message))
                closeReason = closing->reason;
            // Unless asked for, keep-alives are answered and skipped.
            if (!keepAlives && std::holds_alternative<proto::KeepAlive>(*decoded.message)) {
                send(proto::KeepAliveAck{});
                continue;
            }
            return decoded.message;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // One deadline covers all loops, so skipped keep-alives do not extend the wait.
        if (left <= 0ms || !fill(left))
            return std::nullopt;
    }
}

bool TestTerminal::waitForEnd(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Messages received here are discarded until the connection ends or time runs out.
    while (!ended_ && std::chrono::steady_clock::now() < until)
        receive(std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now()));
    return ended_;
}

void TestTerminal::close() {
    asio::error_code ignored;
    socket_.close(ignored);
    // Marked ended, so later receives read nothing.
    ended_ = true;
}

} // namespace testing_support
