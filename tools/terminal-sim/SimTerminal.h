#pragma once
// One simulated price-checker terminal on the server's TCP protocol: it
// introduces itself, sends scanned bar codes and card codes, shows the
// answers, and acts as a terminal for every administration request (commands,
// configuration records, MAC addresses, display texts and pictures).

#include "Protocol.h"
#include "termlib.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using Clock = std::chrono::steady_clock;

struct TerminalSetup {
    asio::ip::tcp::endpoint server;
    int index = 1;    // 1-based; names the terminal's pictures and MAC addresses
    uint8_t type = 2; // reported in the hello
    std::optional<std::array<uint8_t, 4>> address; // reported address; else the socket's
    std::filesystem::path pictures;                // folder for received pictures
};

struct Scan {
    bool card = false;
    std::string code; // windows-1252
    Clock::time_point sent;
};

struct Answer {
    enum Kind { Price, NotFound, CardBonus, CardNotFound } kind = NotFound;
    std::string text1; // windows-1252
    std::string text2;
};

class SimTerminal : public std::enable_shared_from_this<SimTerminal> {
public:
    // Called on the network thread.
    struct Handlers {
        std::function<void(SimTerminal &)> ready;
        std::function<void(SimTerminal &, const Scan &, const Answer &)> answered;
        std::function<void(SimTerminal &, const std::string &)> event;
        std::function<void(SimTerminal &)> picture; // after each picture received
        std::function<void(SimTerminal &, const std::string &)> closed;
    };

    SimTerminal(asio::io_context &io, TerminalSetup setup, Handlers handlers);

    void connect();
    void scan(const std::string &code);
    void presentCard(const std::string &code);
    void sendReply(int32_t code, std::optional<int32_t> status = std::nullopt);
    // Asks the server for this terminal's picture list (reply 392).
    void askPictures();
    void close();

    // Gives up on the scans that waited longer than timeout. The server
    // answers a terminal's codes in order, so the next answers of that kind
    // are theirs: they are counted as late and not given to a later scan.
    std::vector<Scan> expire(Clock::duration timeout);

    bool isReady() const { return ready_; }
    bool isOpen() const { return open_; }
    uint16_t id() const { return id_; }
    int index() const { return setup_.index; }
    std::size_t pending() const { return barcodes_.size() + cards_.size(); }
    int lateAnswers() const { return late_; }
    // Pictures received since the start (with a picture or with none), those
    // stored as files, and when the last ask for the list went out.
    int picturesReceived() const { return picturesReceived_; }
    int picturesStored() const { return picturesStored_; }
    std::optional<Clock::time_point> askedPictures() const { return askedPictures_; }
    std::string describeRecords() const;

private:
    void read();
    void onFrame(std::span<const uint8_t> frame);
    void handle(const termlib::protocol::ServerMessage &message);
    void answer(bool card, Answer answer);
    void storePicture(const termlib::protocol::Picture &picture);
    void sendRecord(termlib::protocol::RecordKind kind, uint8_t interfaceCode);
    void storeRecord(const termlib::protocol::StoreRecord &record);
    void write(std::vector<uint8_t> frame);
    void writeNext();
    void fail(const std::string &why);
    void event(const std::string &line);
    std::string macAddress(int interfaceIndex) const;

    asio::ip::tcp::socket socket_;
    TerminalSetup setup_;
    Handlers handlers_;
    termlib::protocol::FrameReader reader_;
    std::deque<std::vector<uint8_t>> outbox_;
    bool writing_ = false;
    bool open_ = false;
    bool ready_ = false;
    uint16_t id_ = 0;
    int late_ = 0;
    int picturesReceived_ = 0;
    int picturesStored_ = 0;
    std::optional<Clock::time_point> askedPictures_;
    int owedBarcodes_ = 0; // given up, their answers still to come
    int owedCards_ = 0;
    std::deque<Scan> barcodes_;
    std::deque<Scan> cards_;

    TConfigRec config_{};
    TUpdConfigRec updConfig_{};
    TParamRec param_{};
    TWlanConfigRec wlan_{};
};

} // namespace sim
