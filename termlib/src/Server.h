#pragma once
// The terminal server behind the exported operations: the listener and every
// connection run on one network thread; the table of connected terminals and
// the per-kind receive queues are shared with the callers' threads under one
// lock. Callers never wait for the network: a send only queues a frame.

#include "DescriptorReserve.h"
#include "Settings.h"
#include "termlib.h"

#include <asio.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace termlib {

class Server {
public:
    enum Queue : std::size_t {
        BarcodeQueue,
        CardCodeQueue,
        ReplyQueue,
        ConfigQueue,
        UpdConfigQueue,
        ParamQueue,
        WlanConfigQueue,
        MacAddrQueue,
        QueueCount
    };

    // One received item: the terminal, a number (bar-code symbology or reply
    // code) and the bytes (a code, or a record with its Terminal field set).
    struct Item {
        int32_t terminal = 0;
        int32_t value = 0;
        std::string bytes;
    };

    Server();
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Reads the settings and listens; true when listening, also when it
    // already was.
    bool start();
    // Why the last start failed, in words; empty when none failed.
    std::string startError() const;

    void table(TTABSOCK &out) const;
    bool connected(int32_t terminal) const;
    int32_t terminalType(int32_t terminal) const;

    // Queues a whole frame for a connected terminal; false when no terminal
    // holds that identifier.
    bool send(int32_t terminal, std::vector<uint8_t> frame);
    bool keepAlive(int32_t terminal);

    // Takes the oldest item of a queue.
    bool take(Queue queue, Item &item);

private:
    class Session;
    friend class Session;

    struct Slot {
        std::shared_ptr<Session> session;
        bool reserved = false;
        bool connected = false;
        uint8_t type = 0;
        uint32_t address = 0;
        std::array<uint16_t, QueueCount> pending{};
    };

    void accept();
    void accepted(asio::ip::tcp::socket socket);
    bool refuseWithSpare();
    std::shared_ptr<Session> sessionOf(int32_t terminal) const;

    // Called by the sessions on the network thread.
    int reserveSlot();
    void activate(int slot, const std::shared_ptr<Session> &session, uint8_t type,
                  uint32_t address);
    void release(int slot);
    bool push(int slot, Queue queue, std::vector<Item> items);

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer acceptRetry_;
    DescriptorReserve spare_; // network thread only, once listening
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::thread thread_;

    // Notes a failed start's reason (also on stderr) and returns false.
    bool failStart(const std::string &reason);

    mutable std::mutex startMutex_;
    std::string startError_;
    bool listening_ = false;
    Settings settings_; // fixed from the first successful start

    mutable std::mutex mutex_;
    std::array<Slot, TL_MAX_TERMINALS> slots_;
    int used_ = 0;
    int nextSlot_ = 0;
    std::array<std::deque<Item>, QueueCount> queues_;
};

} // namespace termlib
