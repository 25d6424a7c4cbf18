/*
 * Runs the terminal server: one network thread accepts connections and gives each a Session that
 * owns its socket, cuts its bytes into frames and turns them into items on the shared per-kind
 * queues that callers drain with take(). A connection first reserves a slot, must send a valid
 * hello before the hello timeout, and only then becomes visible to callers as terminal slot + 1.
 * Callers' sends and keep-alives find the session under mutex_ and post the work to the network
 * thread, so a Session is only touched there. When no descriptor is left, a spare one is given up
 * briefly to tell the waiting terminal that the server is full.
 */
#include "Server.h"

#include "Protocol.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace termlib {

namespace proto = protocol;
using asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

// How long a refused or failed connection may take to read its Closing frame.
constexpr auto kCloseGrace = 2s;

// How long the listener rests after an accept that failed and could not be
// answered, so that a failure that stays does not keep the thread busy.
constexpr auto kAcceptRetry = 100ms;

// The process (EMFILE) or the whole system (ENFILE) has no descriptor left.
bool outOfDescriptors(const asio::error_code &ec) {
#if defined(_WIN32)
    return ec == asio::error::no_descriptors;
#else
    return ec == asio::error::no_descriptors ||
           ec == asio::error_code(ENFILE, asio::system_category());
#endif
}

uint32_t addressBytes(const std::array<uint8_t, 4> &bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data(), 4); // network order in memory, as TabUID holds it
    return value;
}

} // namespace

// One terminal connection. Lives on the network thread only; the server
// reaches it by posting to that thread.
class Server::Session : public std::enable_shared_from_this<Session> {
public:
    // The timer runs on the server's io_context, the same one the socket and every completion
    // handler of this session use.
    Session(Server &server, tcp::socket socket)
        : server_(server)
        , socket_(std::move(socket))
        , timer_(server.io_) {}

    // The connection holds a slot; it must say hello in time.
    void start(int slot) {
        slot_ = slot;
        asio::error_code ec;
        // An endpoint that cannot be read, or is not IPv4, leaves peerAddress_ at 0.
        const auto peer = socket_.remote_endpoint(ec);
        if (!ec && peer.address().is_v4())
            peerAddress_ = addressBytes(peer.address().to_v4().to_bytes());
        // The timer is disarmed once a valid hello arrives; otherwise it ends the connection with
        // NoHello.
        arm(std::chrono::seconds(server_.settings_.helloTimeoutSeconds),
            [this] { fail(proto::CloseReason::NoHello, "no hello in time"); });
        read();
    }

    // Used for a connection that got no slot: slot_ is still -1, so fail() releases nothing.
    void refuse(proto::CloseReason reason, std::string text) { fail(reason, std::move(text)); }

    void deliver(std::vector<uint8_t> frame) {
        if (state_ != State::Active)
            return;
        // The limit counts every byte still queued, the frame being written included; a
        // sendQueueKiB of 64 allows 65536 bytes.
        const std::size_t limit = static_cast<std::size_t>(server_.settings_.sendQueueKiB) * 1024;
        if (outboxBytes_ + frame.size() > limit) {
            // The terminal has stopped reading: it would only hold memory.
            close();
            return;
        }
        outboxBytes_ += frame.size();
        outbox_.push_back(std::move(frame));
        write();
    }

    void keepAlive() {
        if (state_ != State::Active)
            return;
        deliver(proto::encode(proto::ServerMessage{proto::KeepAlive{}}));
        // deliver() may have closed the session over its send limit, so the state is checked again
        // before the timer is armed.
        if (state_ == State::Active && !awaitingAck_) {
            // Only the first unanswered keep-alive arms the timer, so repeated keep-alives do not
            // push the deadline back; the ack clears the flag and disarms.
            awaitingAck_ = true;
            arm(std::chrono::seconds(server_.settings_.keepAliveTimeoutSeconds), [this] {
                if (awaitingAck_)
                    close();
            });
        }
    }

private:
    enum class State { Handshake, Active, Closing, Closed };

    void read() {
        // readPending_ tells fail() whether a read is already outstanding, so that it does not
        // start a second one beside it.
        readPending_ = true;
        auto space = reader_.space();
        // The handler holds a shared_ptr to the session, which keeps it alive while the read is
        // pending even after its slot has dropped it.
        socket_.async_read_some(asio::buffer(space.data(), space.size()),
                                [self = shared_from_this()](asio::error_code ec, std::size_t n) {
                                    self->onRead(ec, n);
                                });
    }

    void onRead(asio::error_code ec, std::size_t n) {
        readPending_ = false;
        // close() has closed the socket, so a late completion ends here.
        if (state_ == State::Closed)
            return;
        if (state_ == State::Closing) {
            // Draining what the peer still sends until it closes its side.
            if (ec) {
                close();
            } else {
                // Bytes received while closing are never committed; the reader is reset and
                // reading goes on until the peer closes its side or the grace timer fires.
                reader_ = proto::FrameReader{};
                read();
            }
            return;
        }
        if (ec) {
            close();
            return;
        }
        reader_.commit(n);
        std::span<const uint8_t> frame;
        for (;;) {
            // Frames are handled one after another until no complete frame is left; each span
            // points into the reader's buffer and is used before read() calls space() again.
            switch (reader_.next(frame)) {
            case proto::FrameReader::Status::Frame:
                handle(frame);
                // After handle() the session may be Closing or Closed; fail() has then already
                // started a read, so returning here avoids a second read and stops handling frames
                // that are no longer wanted.
                if (state_ != State::Handshake && state_ != State::Active)
                    return;
                continue;
            case proto::FrameReader::Status::NeedMore:
                read();
                return;
            case proto::FrameReader::Status::Empty:
                fail(proto::CloseReason::Malformed, "frame length 0");
                return;
            case proto::FrameReader::Status::TooLarge:
                fail(proto::CloseReason::TooLarge, "frame longer than 1536 bytes");
                return;
            }
        }
    }

    void handle(std::span<const uint8_t> frame) {
        // A frame that fails to decode ends the connection with Malformed, before and after the
        // hello alike.
        auto decoded = proto::decodeTerminalMessage(frame);
        if (!decoded.message) {
            fail(proto::CloseReason::Malformed, decoded.error);
            return;
        }
        auto &message = *decoded.message;
        if (state_ == State::Handshake) {
            const auto *hello = std::get_if<proto::Hello>(&message);
            if (!hello) {
                fail(proto::CloseReason::NoHello, "the first frame must be a hello");
            } else if (hello->version != proto::kVersion) {
                fail(proto::CloseReason::UnsupportedVersion, "protocol version 1 expected");
            } else {
                const uint32_t told = addressBytes(hello->address);
                // activate() comes before the state change, so the slot is marked connected before
                // any later frame is pushed; push() refuses items of an unconnected slot.
                server_.activate(slot_, shared_from_this(), hello->terminalType,
                                 told != 0 ? told : peerAddress_);
                state_ = State::Active;
                disarm();
                // Terminal identifiers are slot + 1: slot 0 becomes terminal 1.
                deliver(proto::encode(proto::ServerMessage{
                    proto::Welcome{proto::kVersion, static_cast<uint16_t>(slot_ + 1)}}));
            }
            return;
        }
        const int32_t terminal = slot_ + 1;
        std::visit(
            [&](auto &m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, proto::Hello>) {
                    fail(proto::CloseReason::Malformed, "a second hello");
                } else if constexpr (std::is_same_v<M, proto::KeepAliveAck>) {
                    awaitingAck_ = false;
                    disarm();
                } else if constexpr (std::is_same_v<M, proto::Barcode>) {
                    queue(BarcodeQueue, {{terminal, m.symbology, std::move(m.code)}});
                } else if constexpr (std::is_same_v<M, proto::CardCode>) {
                    queue(CardCodeQueue, {{terminal, 0, std::move(m.code)}});
                } else if constexpr (std::is_same_v<M, proto::Reply>) {
                    // A reply becomes one item with the code and, when present, a second with the
                    // status; push() takes both or neither.
                    std::vector<Item> items{{terminal, m.code, {}}};
                    if (m.status)
                        items.push_back({terminal, *m.status, {}});
                    queue(ReplyQueue, std::move(items));
                } else if constexpr (std::is_same_v<M, proto::Record>) {
                    std::string bytes(m.bytes.begin(), m.bytes.end());
                    // The record's first four bytes are overwritten with the terminal identifier,
                    // low byte first: terminal 3 becomes 03 00 00 00.
                    for (int i = 0; i < 4; ++i)
                        bytes[static_cast<std::size_t>(i)] =
                            static_cast<char>(static_cast<uint32_t>(terminal) >> (8 * i));
                    queue(recordQueue(m.kind), {{terminal, 0, std::move(bytes)}});
                }
            },
            message);
    }

    // MacAddr, like any value outside the listed kinds, goes to MacAddrQueue.
    static Queue recordQueue(proto::RecordKind kind) {
        switch (kind) {
        case proto::RecordKind::Config:
            return ConfigQueue;
        case proto::RecordKind::UpdConfig:
            return UpdConfigQueue;
        case proto::RecordKind::Param:
            return ParamQueue;
        case proto::RecordKind::WlanConfig:
            return WlanConfigQueue;
        case proto::RecordKind::MacAddr:
            break;
        }
        return MacAddrQueue;
    }

    // A terminal whose queue of that kind is full loses the new item: the
    // server is not taking them as fast as the terminal sends.
    void queue(Queue q, std::vector<Item> items) { server_.push(slot_, q, std::move(items)); }

    void write() {
        // Only one async_write runs at a time; the front frame stays in the outbox until it
        // completes, because the write's buffer refers to it.
        if (writing_ || outbox_.empty())
            return;
        writing_ = true;
        asio::async_write(
            socket_, asio::buffer(outbox_.front()),
            [self = shared_from_this()](asio::error_code ec, std::size_t) { self->onWritten(ec); });
    }

    void onWritten(asio::error_code ec) {
        writing_ = false;
        if (state_ == State::Closed)
            return;
        if (ec) {
            close();
            return;
        }
        // outboxBytes_ drops only when a frame is fully written, so the send limit also counts the
        // frame in flight.
        outboxBytes_ -= outbox_.front().size();
        outbox_.pop_front();
        if (!outbox_.empty()) {
            write();
        } else if (state_ == State::Closing) {
            asio::error_code ignored;
            socket_.shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    // Tells the terminal why, then closes once it has read that or the grace
    // time is over. The slot is free at once.
    void fail(proto::CloseReason reason, std::string text) {
        // fail() acts once; later calls from timers, errors or frames are ignored.
        if (state_ == State::Closing || state_ == State::Closed)
            return;
        // The slot is given up before the Closing frame is even sent, so a new terminal can take
        // it during the grace time.
        leaveSlot();
        state_ = State::Closing;
        // Frames not yet started are dropped; a frame being written is kept because async_write is
        // still reading from it.
        while (outbox_.size() > (writing_ ? 1u : 0u)) {
            outboxBytes_ -= outbox_.back().size();
            outbox_.pop_back();
        }
        auto frame = proto::encode(proto::ServerMessage{proto::Closing{reason, std::move(text)}});
        outboxBytes_ += frame.size();
        outbox_.push_back(std::move(frame));
        // The grace timer replaces any hello or keep-alive timer still armed.
        arm(kCloseGrace, [this] { close(); });
        write();
        // A read must be pending so that the peer's close, or an error, ends the session before
        // the grace time.
        if (!readPending_)
            read();
    }

    void close() {
        if (state_ == State::Closed)
            return;
        state_ = State::Closed;
        // leaveSlot() does nothing when fail() has already released the slot.
        leaveSlot();
        disarm();
        asio::error_code ignored;
        // Closing the socket makes a pending read or write complete with an error; their handlers
        // find Closed and return.
        socket_.close(ignored);
        outbox_.clear();
        outboxBytes_ = 0;
    }

    void leaveSlot() {
        if (slot_ >= 0)
            server_.release(slot_);
        // Setting -1 makes each reservation released exactly once, whether by fail() or close().
        slot_ = -1;
    }

    void arm(std::chrono::steady_clock::duration after, std::function<void()> action) {
        // One timer serves the hello, keep-alive and grace deadlines in turn; each arm or disarm
        // bumps the generation, so a wait of an earlier deadline that completes late finds a newer
        // generation and does nothing.
        const unsigned generation = ++timerGeneration_;
        timer_.expires_after(after);
        timer_.async_wait([self = shared_from_this(), generation,
                           action = std::move(action)](asio::error_code ec) {
            if (!ec && generation == self->timerGeneration_ && self->state_ != State::Closed)
                action();
        });
    }

    void disarm() {
        ++timerGeneration_;
        timer_.cancel();
    }

    Server &server_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    unsigned timerGeneration_ = 0;
    proto::FrameReader reader_;
    std::deque<std::vector<uint8_t>> outbox_;
    std::size_t outboxBytes_ = 0;
    bool writing_ = false;
    bool readPending_ = false;
    bool awaitingAck_ = false;
    State state_ = State::Handshake;
    int slot_ = -1;
    uint32_t peerAddress_ = 0;
};

Server::Server()
    : acceptor_(io_)
    , acceptRetry_(io_) {}

Server::~Server() {
    // Stopping the context and joining the thread first means no handler runs while the table's
    // session pointers are dropped.
    io_.stop();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    for (auto &slot : slots_)
        slot.session.reset();
}

// Only called from start(), with startMutex_ held.
bool Server::failStart(const std::string &reason) {
    std::fprintf(stderr, "termlib: %s\n", reason.c_str());
    startError_ = reason;
    return false;
}

std::string Server::startError() const {
    std::lock_guard startLock(startMutex_);
    return startError_;
}

// Runs on a caller's thread under startMutex_; a failed start can be tried again, and after a
// successful one every later call returns true at once.
bool Server::start() {
    std::lock_guard startLock(startMutex_);
    if (listening_)
        return true;
    // The settings are read again on each attempt but kept only once listening succeeds.
    Settings settings;
    std::string error;
    if (!loadSettings(settings, error))
        return failStart(error);
    asio::error_code ec;
    const auto address = asio::ip::make_address(settings.bindAddress, ec);
    if (ec)
        return failStart("BindAddress " + settings.bindAddress + ": " + ec.message());
    const tcp::endpoint endpoint(address, settings.port);
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) {
#if defined(_WIN32)
        // Windows lets a second socket share a port unless told otherwise.
        acceptor_.set_option(
            asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>(true), ec);
#else
        // Lets the port be bound again while connections of an earlier listener are still in
        // TIME_WAIT.
        acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
#endif
    }
    if (!ec)
        acceptor_.bind(endpoint, ec);
    if (!ec)
        acceptor_.listen(tcp::socket::max_listen_connections, ec);
    // Any failed step closes the acceptor, so that a later start() can open it again.
    if (ec) {
        asio::error_code ignored;
        acceptor_.close(ignored);
        return failStart("cannot listen on " + settings.bindAddress + " port " +
                         std::to_string(settings.port) + ": " + ec.message());
    }
    // The accept that refuses a connection with the spare descriptor must
    // not wait for one.
    acceptor_.non_blocking(true, ec);
    DescriptorReserve::raiseLimit(settings.maxTerminals);
    // spare_ keeps one descriptor in reserve for refuseWithSpare().
    spare_.hold();
    // settings_ is set before listening_ and before accept() is posted, so the network thread
    // reads the settings of this start.
    settings_ = settings;
    listening_ = true;
    asio::post(io_, [this] { accept(); });
    // The thread and the work guard are created once; the guard keeps io_.run() from returning
    // while no operation is pending.
    if (!thread_.joinable()) {
        work_.emplace(io_.get_executor());
        thread_ = std::thread([this] { io_.run(); });
    }
    return true;
}

void Server::accept() {
    // Each completion starts the next accept, so one accept is pending at a time.
    acceptor_.async_accept([this](asio::error_code ec, tcp::socket socket) {
        // Aborted means the accept was cancelled; no further accept is started.
        if (ec == asio::error::operation_aborted)
            return;
        if (!ec) {
            accepted(std::move(socket));
            accept();
            return;
        }
        if (outOfDescriptors(ec) && refuseWithSpare()) {
            accept();
            return;
        }
        // A peer that gave up, or not even the spare descriptor to refuse
        // with: try again shortly instead of spinning.
        acceptRetry_.expires_after(kAcceptRetry);
        acceptRetry_.async_wait([this](asio::error_code wait) {
            if (wait)
                return;
            // A refusal may have given up the spare without taking it back, so each retry tries to
            // hold it again.
            spare_.hold();
            accept();
        });
    });
}

// No descriptor is left for the waiting connection: the spare makes room
// for it just long enough to say "server full" and close, so that the
// terminal is not left hanging. False when that could not be done and the
// listener should rest.
bool Server::refuseWithSpare() {
    // Without a held spare there is nothing to free, and with a blocking acceptor the synchronous
    // accept below could stall the network thread.
    if (!spare_.held() || !acceptor_.non_blocking())
        return false;
    spare_.release();
    tcp::socket socket(io_);
    asio::error_code ec;
    // The freed descriptor lets this accept succeed; would_block means the waiting connection has
    // already gone.
    acceptor_.accept(socket, ec);
    if (!ec) {
        const auto frame = proto::encode(proto::ServerMessage{proto::Closing{
            proto::CloseReason::ServerFull, "server full: no descriptor left for a terminal"}});
        asio::error_code ignored;
        // Non-blocking so the write and reads below never stall the network thread.
        socket.non_blocking(true, ignored);
        asio::write(socket, asio::buffer(frame), ignored);
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        // What the terminal sent already (its hello) is read, so that the
        // close does not reset the connection before the frame is read.
        std::array<char, 256> sink;
        // At most four reads of 256 bytes, and only of what is already available.
        for (int i = 0; i < 4 && socket.available(ignored) > 0; ++i)
            socket.read_some(asio::buffer(sink), ignored);
        socket.close(ignored);
    }
    // The listener may go on at once if a connection was refused or none was waiting;
    // spare_.hold() is called first in every case, and a failed hold also makes the listener rest.
    const bool consumed = !ec || ec == asio::error::would_block || ec == asio::error::try_again;
    return spare_.hold() && consumed;
}

void Server::accepted(tcp::socket socket) {
    asio::error_code ignored;
    // no_delay sends each small frame at once instead of waiting to join it with later data.
    socket.set_option(tcp::no_delay(true), ignored);
    // The session exists before a slot is known, so even a refused connection gets a Closing
    // frame; its pending handlers keep it alive.
    auto session = std::make_shared<Session>(*this, std::move(socket));
    const int slot = reserveSlot();
    if (slot < 0)
        session->refuse(protocol::CloseReason::ServerFull,
                        "server full: " + std::to_string(settings_.maxTerminals) +
                            " terminals connected");
    else
        session->start(slot);
}

int Server::reserveSlot() {
    std::lock_guard lock(mutex_);
    // used_ counts reserved slots, handshaking ones included, against maxTerminals, which may be
    // lower than TL_MAX_TERMINALS.
    if (used_ >= settings_.maxTerminals)
        return -1;
    // Slots are handed out round the table, so an identifier that was just
    // given up is not at once given to another terminal.
    for (int i = 0; i < TL_MAX_TERMINALS; ++i) {
        // With nextSlot_ at 5 the search tries 5, 6 and on, wraps to 0, and the next call starts
        // just after the slot it gives.
        const int slot = (nextSlot_ + i) % TL_MAX_TERMINALS;
        if (!slots_[static_cast<std::size_t>(slot)].reserved) {
            slots_[static_cast<std::size_t>(slot)].reserved = true;
            ++used_;
            nextSlot_ = (slot + 1) % TL_MAX_TERMINALS;
            return slot;
        }
    }
    return -1;
}

void Server::activate(int slot, const std::shared_ptr<Session> &session, uint8_t type,
                      uint32_t address) {
    std::lock_guard lock(mutex_);
    auto &s = slots_[static_cast<std::size_t>(slot)];
    // connected makes the terminal visible to sessionOf(), table() and push(); until then a
    // reserved slot only counts in used_.
    s.session = session;
    s.connected = true;
    s.type = type;
    s.address = address;
}

void Server::release(int slot) {
    std::lock_guard lock(mutex_);
    auto &s = slots_[static_cast<std::size_t>(slot)];
    const int32_t terminal = slot + 1;
    // pending[q] counts this terminal's items in queue q, so queues holding none of them are not
    // scanned.
    for (std::size_t q = 0; q < QueueCount; ++q) {
        if (s.pending[q] == 0)
            continue;
        // What a terminal that is gone still had queued cannot be answered.
        std::erase_if(queues_[q],
                      [terminal](const Item &item) { return item.terminal == terminal; });
    }
    // Resetting the slot drops the table's reference to the session and clears reserved, connected
    // and pending for the next terminal.
    s = Slot{};
    --used_;
}

bool Server::push(int slot, Queue queue, std::vector<Item> items) {
    std::lock_guard lock(mutex_);
    auto &s = slots_[static_cast<std::size_t>(slot)];
    // All items are refused when the slot is not connected or they would take its queue past
    // queueLimit: with a limit of 100 and 99 pending, a two-item reply is dropped whole.
    if (!s.connected ||
        s.pending[queue] + items.size() > static_cast<std::size_t>(settings_.queueLimit))
        return false;
    s.pending[queue] = static_cast<uint16_t>(s.pending[queue] + items.size());
    for (auto &item : items)
        queues_[queue].push_back(std::move(item));
    return true;
}

bool Server::take(Queue queue, Item &item) {
    std::lock_guard lock(mutex_);
    auto &q = queues_[queue];
    if (q.empty())
        return false;
    item = std::move(q.front());
    q.pop_front();
    // Items carry terminal = slot + 1, and release() erases a slot's items before it is reused, so
    // the count lowered is that of the terminal that sent the item.
    --slots_[static_cast<std::size_t>(item.terminal - 1)].pending[queue];
    return true;
}

void Server::table(TTABSOCK &out) const {
    // Slots that are not connected stay zero in the output; index i holds terminal i + 1.
    std::memset(&out, 0, sizeof out);
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].connected)
            continue;
        out.TabSock[i] = static_cast<int32_t>(i + 1);
        out.TabUID[i] = slots_[i].address;
        ++out.NumSockConec;
    }
}

std::shared_ptr<Server::Session> Server::sessionOf(int32_t terminal) const {
    // Out-of-range identifiers return null before the lock is taken; a slot still in its handshake
    // is not connected and also returns null.
    if (terminal < 1 || terminal > TL_MAX_TERMINALS)
        return nullptr;
    std::lock_guard lock(mutex_);
    const auto &s = slots_[static_cast<std::size_t>(terminal - 1)];
    return s.connected ? s.session : nullptr;
}

bool Server::connected(int32_t terminal) const {
    return sessionOf(terminal) != nullptr;
}

int32_t Server::terminalType(int32_t terminal) const {
    if (terminal < 1 || terminal > TL_MAX_TERMINALS)
        return 0;
    std::lock_guard lock(mutex_);
    const auto &s = slots_[static_cast<std::size_t>(terminal - 1)];
    return s.connected ? s.type : 0;
}

bool Server::send(int32_t terminal, std::vector<uint8_t> frame) {
    auto session = sessionOf(terminal);
    if (!session)
        return false;
    // true only means the frame was posted: deliver() drops it if the session has left Active by
    // then, and the captured shared_ptr keeps the session alive until the post runs.
    asio::post(io_, [session = std::move(session), frame = std::move(frame)]() mutable {
        session->deliver(std::move(frame));
    });
    return true;
}

bool Server::keepAlive(int32_t terminal) {
    auto session = sessionOf(terminal);
    if (!session)
        return false;
    // Sending the keep-alive and arming its timeout both happen on the network thread.
    asio::post(io_, [session = std::move(session)] { session->keepAlive(); });
    return true;
}

} // namespace termlib
