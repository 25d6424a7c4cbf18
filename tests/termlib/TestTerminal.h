#pragma once
// A terminal for the tests: speaks the wire protocol over loopback with
// explicit waits, so a test can send exactly the bytes it wants and check
// exactly what the library sends back.

#include "Protocol.h"

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace testing_support {

using namespace std::chrono_literals;

class TestTerminal {
public:
    TestTerminal(asio::io_context &io, uint16_t port);

    bool connect();
    // Connects, says hello and waits for the welcome; the identifier, or 0.
    uint16_t join(uint8_t type = 2, std::array<uint8_t, 4> address = {});

    void send(const termlib::protocol::TerminalMessage &message);
    void sendRaw(const std::vector<uint8_t> &bytes);

    // The next message, or nothing when none came in time or the connection
    // ended. Keep-alives are answered and skipped unless asked for.
    std::optional<termlib::protocol::ServerMessage>
    receive(std::chrono::milliseconds timeout = 3000ms, bool keepAlives = false);

    template <class M> std::optional<M> expect(std::chrono::milliseconds timeout = 3000ms) {
        auto message = receive(timeout, std::is_same_v<M, termlib::protocol::KeepAlive>);
        if (!message || !std::holds_alternative<M>(*message))
            return std::nullopt;
        return std::get<M>(*message);
    }

    // Reads until the server ends the connection; true when it did in time.
    // The reason of a Closing frame seen on the way is kept in closeReason.
    bool waitForEnd(std::chrono::milliseconds timeout = 5000ms);

    void close();
    bool ended() const { return ended_; }
    uint16_t id() const { return id_; }
    asio::ip::tcp::socket &socket() { return socket_; }

    std::optional<termlib::protocol::CloseReason> closeReason;
    int receiveBufferSize = 0; // set before connecting to shrink the socket's buffer

private:
    bool fill(std::chrono::milliseconds timeout);

    asio::io_context &io_;
    asio::ip::tcp::socket socket_;
    uint16_t port_;
    uint16_t id_ = 0;
    bool ended_ = false;
    termlib::protocol::FrameReader reader_;
};

// Polls the condition until it holds; false when the time ran out first.
template <class F> bool waitUntil(F condition, std::chrono::milliseconds timeout = 3000ms) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

} // namespace testing_support
