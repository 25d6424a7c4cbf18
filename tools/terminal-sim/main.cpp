// terminal-sim: plays one or many price-checker terminals against the price
// server's terminal library. See usage() for the modes.

#include "SimTerminal.h"
#include "Stats.h"
#include "Windows1252.h"

#include <asio.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using sim::Clock;
using sim::SimTerminal;
using termlib::text::utf8FromWindows1252;
using termlib::text::windows1252FromUtf8;

// Returns a pointer to a string literal, which has static storage, so callers may keep it; the
// text is printed by --help and describes every mode and output format.
const char *usage() {
    return R"(terminal-sim: simulated price-checker terminals for the price server.

Usage:
  terminal-sim interactive [options]   one terminal; type codes, see the answers
  terminal-sim scripted [options]      scans codes, prints one line per answer
  terminal-sim load [options]          many terminals at a rate; prints counts and latencies

Options:
  --host HOST        server address (default 127.0.0.1)
  --port PORT        server port (default $TERMLIB_PORT, else 5560)
  --terminals N      terminals to connect (default 1)
  --type N           terminal type reported to the server, 0-255 (default 2)
  --address A.B.C.D  network address reported to the server (default: the
                     connection's own address)
  --pictures DIR     folder for the pictures the terminals receive, stored as
                     t<terminal>-slot<slot>.bmp (default sim-pictures)
  --code CODE        a code to scan; repeatable. "card:CODE" presents a
                     loyalty card instead of a bar code
  --codes FILE       codes to scan, one per line (same "card:" prefix);
                     "-" reads standard input
  --rate R           scans per second for all terminals together (default 10;
                     0 in load mode only holds the terminals connected)
  --duration S       seconds to keep scanning (scripted: default 0, each code
                     once; load: default 10)
  --timeout MS       time an answer may take before it counts as unanswered
                     (default 2000)
  --samples FILE     load mode: also write one line per scan to FILE, the
                     time it was sent and how long its answer took, both in
                     nanoseconds of the monotonic clock ("-1" when unanswered)
  --ask-pictures R   load mode: each terminal asks once for its picture list
                     (reply 392), R terminals a second in turn
  --expect-pictures N
                     load mode: a terminal holds its list once it received N
                     pictures; with --rate 0 the run ends when every terminal
                     that asked holds its list
  --verbose          also print what the server asks of the terminals
  --help             this text

Without --code and --codes a built-in demo list is scanned.

Interactive commands:
  CODE               scan a bar code
  card CODE          present a loyalty card
  pictures           ask the server for this terminal's pictures (reply 392)
  status N           send reply 390 followed by the status value N
  records            show the stored configuration records
  help, quit

Scripted output, one line per scan:
  REPLY <code> FOUND <description> | <price>
  REPLY <code> NOTFOUND
  REPLY <code> NOANSWER
  CARD <code> FOUND <client> | <bonus>
  CARD <code> NOTFOUND
  CARD <code> NOANSWER
Texts are printed in UTF-8. Exit status 0 when every scan was answered.

Load output:
  terminals <asked> connected <n> failed <n>
  scans <n> found <n> notfound <n> unanswered <n> late <n>
  latency_ms p50 <x> p95 <x> p99 <x> max <x>
"late" counts answers that came after their scan was given up as unanswered;
they are not taken for the answers of later scans. With --ask-pictures also:
  pictures asked <n> holding <n> received <n> stored <n>
  pictures_ms p50 <x> p95 <x> p99 <x> max <x> all <x>
"holding" counts the terminals that received --expect-pictures pictures;
pictures_ms is the time from a terminal's ask until it held its list, "all"
the time from the first ask until the last terminal held its list.

In every mode the terminals answer keep-alives, the four commands (replies
370, 372, 374, 378), record requests from their stored records, store the
records they are sent (replies 386, 388, 400), report a MAC address per
interface and store the pictures they receive.
)";
}

// Defaults before the command line is read; parse() may replace port from TERMLIB_PORT first, and
// --port then overrides that. An unset duration means "each code once" in scripted mode and 10
// seconds in load mode. A rate of 0 is accepted only in load mode, and askPictures and
// expectPictures stay 0 when their features are off.
struct Options {
    std::string mode;
    std::string host = "127.0.0.1";
    uint16_t port = 5560;
    int terminals = 1;
    uint8_t type = 2;
    std::optional<std::array<uint8_t, 4>> address;
    std::filesystem::path pictures = "sim-pictures";
    std::vector<std::string> codes;
    double rate = 10;
    std::optional<double> duration;
    int timeoutMs = 2000;
    bool verbose = false;
    std::filesystem::path samples;
    double askPictures = 0;
    int expectPictures = 0;
};

// Scanned when neither --code nor --codes gave any code; the "card:" entry is presented as a
// loyalty card rather than scanned.
const std::vector<std::string> kDemoCodes = {
    "7891000100103", "7891910000197", "7894900011517", "7896004000855",
    "7891150000557", "7898080640017", "0000000000000", "card:1001",
};

// In interactive mode the network thread and the input thread both print, so say() and complain()
// take this lock to keep each line whole.
std::mutex outputMutex;

void say(const std::string &line) {
    std::lock_guard lock(outputMutex);
    std::cout << line << '\n' << std::flush;
}

void complain(const std::string &line) {
    std::lock_guard lock(outputMutex);
    std::cerr << line << '\n' << std::flush;
}

// Exits with status 2, which keeps usage errors apart from run failures; the run functions return
// 1 for those.
[[noreturn]] void badUsage(const std::string &why) {
    std::cerr << "terminal-sim: " << why << "\nTry terminal-sim --help.\n";
    std::exit(2);
}

// Accepts only a whole decimal number inside [min, max]. Empty text, trailing characters ("12x"
// stops strtol at 'x') and values out of range all end the program through badUsage. An
// overflowing input makes strtol return LONG_MAX, which lies above every max passed here and is
// therefore rejected.
long number(const std::string &option, const std::string &text, long min, long max) {
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < min || value > max)
        badUsage(option + " expects a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max));
    return value;
}

// With "-" the codes come from standard input. Trailing CR and spaces are cut so files with CRLF
// line endings work, blank lines are skipped, and leading spaces are kept as part of the code.
void readCodes(const std::string &file, std::vector<std::string> &codes) {
    std::ifstream in;
    std::istream *source = &std::cin;
    if (file != "-") {
        in.open(file);
        if (!in)
            badUsage("cannot read " + file);
        source = &in;
    }
    std::string line;
    while (std::getline(*source, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            codes.push_back(line);
    }
}

// The environment is read before the arguments so that an explicit --port wins over TERMLIB_PORT.
Options parse(int argc, char **argv) {
    Options o;
    if (const char *port = std::getenv("TERMLIB_PORT"); port && *port)
        o.port = static_cast<uint16_t>(number("TERMLIB_PORT", port, 1, 65535));
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Consumes the next argument by advancing i, so the loop does not see an option's value
        // again as an argument.
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                badUsage(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << usage();
            std::exit(0);
        } else if (a == "--host") {
            o.host = value();
        } else if (a == "--port") {
            o.port = static_cast<uint16_t>(number(a, value(), 1, 65535));
        } else if (a == "--terminals") {
            o.terminals = static_cast<int>(number(a, value(), 1, 100000));
        } else if (a == "--type") {
            o.type = static_cast<uint8_t>(number(a, value(), 0, 255));
        } else if (a == "--address") {
            asio::error_code ec;
            const auto address = asio::ip::make_address_v4(value(), ec);
            if (ec)
                badUsage("--address expects an IPv4 address");
            o.address = address.to_bytes();
        } else if (a == "--pictures") {
            o.pictures = value();
        } else if (a == "--code") {
            // Codes are typed and stored in UTF-8 but are sent in windows-1252, so they are
            // converted once here; the ASCII "card:" prefix comes through the conversion
            // unchanged.
            o.codes.push_back(windows1252FromUtf8(value()));
        } else if (a == "--codes") {
            std::vector<std::string> read;
            readCodes(value(), read);
            for (auto &code : read)
                o.codes.push_back(windows1252FromUtf8(code));
        } else if (a == "--rate") {
            const std::string v = value();
            char *end = nullptr;
            o.rate = std::strtod(v.c_str(), &end);
            // The negated comparison also rejects NaN, because every comparison with NaN is false.
            if (v.empty() || *end != '\0' || !(o.rate >= 0) || o.rate > 1e6)
                badUsage("--rate expects a number of scans per second");
        } else if (a == "--duration") {
            // Whole seconds only, stored as a double because both run loops compute with
            // fractional durations.
            o.duration = static_cast<double>(number(a, value(), 0, 86400 * 365));
        } else if (a == "--timeout") {
            o.timeoutMs = static_cast<int>(number(a, value(), 1, 3600000));
        } else if (a == "--samples") {
            o.samples = value();
        } else if (a == "--ask-pictures") {
            const std::string v = value();
            char *end = nullptr;
            o.askPictures = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(o.askPictures > 0) || o.askPictures > 1e6)
                badUsage("--ask-pictures expects a number of terminals per second");
        } else if (a == "--expect-pictures") {
            o.expectPictures = static_cast<int>(number(a, value(), 1, 100000));
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (o.mode.empty() && !a.starts_with("-")) {
            o.mode = a;
        } else {
            badUsage("unknown argument " + a);
        }
    }
    // Checked after the loop so that the mode may appear anywhere among the options.
    if (o.mode != "interactive" && o.mode != "scripted" && o.mode != "load")
        badUsage(o.mode.empty() ? "no mode given" : "unknown mode " + o.mode);
    if (o.codes.empty())
        o.codes = kDemoCodes;
    // Only load mode can hold its terminals connected without scanning; the other modes divide by
    // the rate to get the scan interval.
    if (o.mode != "load" && o.rate <= 0)
        badUsage("--rate must be above 0");
    if (o.mode != "load" && !o.samples.empty())
        badUsage("--samples is for load mode");
    if (o.mode != "load" && (o.askPictures > 0 || o.expectPictures > 0))
        badUsage("--ask-pictures and --expect-pictures are for load mode");
    return o;
}

// Uses the first resolved endpoint only, and on failure exits with status 1 rather than 2, because
// the arguments themselves were valid.
asio::ip::tcp::endpoint resolve(asio::io_context &io, const Options &o) {
    asio::ip::tcp::resolver resolver(io);
    asio::error_code ec;
    const auto results = resolver.resolve(o.host, std::to_string(o.port), ec);
    if (ec || results.empty()) {
        std::cerr << "terminal-sim: cannot resolve " << o.host << ": " << ec.message() << "\n";
        std::exit(1);
    }
    return results.begin()->endpoint();
}

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool isCard(const std::string &entry) {
    return entry.rfind("card:", 0) == 0;
}

// substr(5) removes the five characters of "card:" and sends the remainder as the card code.
void scanEntry(SimTerminal &terminal, const std::string &entry) {
    if (isCard(entry))
        terminal.presentCard(entry.substr(5));
    else
        terminal.scan(entry);
}

// A null answer means the scan was given up. Price and CardBonus both print as FOUND with their
// two texts, which are converted back to UTF-8 for output.
std::string answerLine(const sim::Scan &scan, const sim::Answer *answer) {
    std::string line = (scan.card ? "CARD " : "REPLY ") + utf8FromWindows1252(scan.code);
    if (!answer)
        return line + " NOANSWER";
    switch (answer->kind) {
    case sim::Answer::Price:
    case sim::Answer::CardBonus:
        return line + " FOUND " + utf8FromWindows1252(answer->text1) + " | " +
               utf8FromWindows1252(answer->text2);
    case sim::Answer::NotFound:
    case sim::Answer::CardNotFound:
        break;
    }
    return line + " NOTFOUND";
}

// The terminals of the scripted and load modes, all on one network thread.
class Fleet {
public:
    // Every handler captures this, so a Fleet must stay where it is for as long as its terminals
    // can still call back. Terminal indices start at 1, matching TerminalSetup::index.
    Fleet(asio::io_context &io, const Options &o)
        : io_(io)
        , options_(o) {
        const auto server = resolve(io, o);
        for (int i = 1; i <= o.terminals; ++i) {
            sim::TerminalSetup setup{server, i, o.type, o.address, o.pictures};
            SimTerminal::Handlers handlers;
            handlers.ready = [this](SimTerminal &) {
                ++ready_;
            };
            // The callbacks below are assigned by the run functions after construction; each
            // forwarder checks for an empty function, so any of them may be left unset.
            handlers.answered = [this](SimTerminal &t, const sim::Scan &s, const sim::Answer &a) {
                if (onAnswer)
                    onAnswer(t, s, a);
            };
            handlers.event = [this](SimTerminal &t, const std::string &line) {
                if (options_.verbose)
                    say("t" + std::to_string(t.index()) + " " + line);
            };
            handlers.picture = [this](SimTerminal &t) {
                if (onPicture)
                    onPicture(t);
            };
            // Once a terminal closes, none of its pending scans can be answered. Expiring with the
            // smallest possible duration gives up every one of them, and each is reported as
            // unanswered.
            handlers.closed = [this](SimTerminal &t, const std::string &why) {
                ++closed_;
                complain("t" + std::to_string(t.index()) + " " + why);
                for (auto &scan : t.expire(Clock::duration::min()))
                    if (onUnanswered)
                        onUnanswered(scan);
            };
            terminals_.push_back(std::make_shared<SimTerminal>(io, setup, std::move(handlers)));
        }
    }

    std::function<void(SimTerminal &, const sim::Scan &, const sim::Answer &)> onAnswer;
    std::function<void(const sim::Scan &)> onUnanswered;
    std::function<void(SimTerminal &)> onPicture;

    // Connects every terminal and runs the network until each is in or out.
    void connect(Clock::duration limit) {
        // Connections only progress while the io_context runs, so the loop below drives it in 10
        // ms slices. It stops when every terminal has either become ready or closed, or when the
        // limit passes; a terminal still connecting at that point is simply not counted as ready.
        for (auto &t : terminals_)
            t->connect();
        const auto until = Clock::now() + limit;
        while (ready_ + closed_ < static_cast<int>(terminals_.size()) && Clock::now() < until)
            io_.run_for(10ms);
    }

    std::vector<std::shared_ptr<SimTerminal>> &terminals() { return terminals_; }
    int ready() const { return ready_; }

    // Next connected terminal, round the fleet; with idleOnly, one with
    // nothing pending.
    SimTerminal *next(bool idleOnly) {
        // cursor_ persists across calls, so successive calls spread scans round the fleet. Each
        // terminal is tried at most once per call. With 3 terminals and cursor_ at 4, the search
        // starts at index 1, then 2, then 0.
        for (std::size_t k = 0; k < terminals_.size(); ++k) {
            auto &t = terminals_[cursor_++ % terminals_.size()];
            if (t->isReady() && (!idleOnly || t->pending() == 0))
                return t.get();
        }
        return nullptr;
    }

    bool anyPending() const {
        // Closed terminals are skipped: their scans were already expired by the closed handler.
        for (const auto &t : terminals_)
            if (t->isOpen() && t->pending() > 0)
                return true;
        return false;
    }

    // Gives up on the scans that have waited longer than --timeout and passes each one to
    // onUnanswered.
    void expire() {
        for (auto &t : terminals_)
            for (auto &scan : t->expire(std::chrono::milliseconds(options_.timeoutMs)))
                if (onUnanswered)
                    onUnanswered(scan);
    }

    int late() const {
        int n = 0;
        for (const auto &t : terminals_)
            n += t->lateAnswers();
        return n;
    }

    void closeAll() {
        for (auto &t : terminals_)
            t->close();
    }

private:
    asio::io_context &io_;
    // Held by reference, so the Options must outlive the Fleet; each run function receives main's
    // Options.
    const Options &options_;
    std::vector<std::shared_ptr<SimTerminal>> terminals_;
    int ready_ = 0;
    int closed_ = 0;
    std::size_t cursor_ = 0;
};

// Scripted mode sends at most one scan per loop turn, and only to an idle terminal. It exits with
// 1 unless every code was sent and answered.
int runScripted(const Options &o) {
    asio::io_context io;
    Fleet fleet(io, o);
    int unanswered = 0;
    fleet.onAnswer = [](SimTerminal &, const sim::Scan &s, const sim::Answer &a) {
        say(answerLine(s, &a));
    };
    fleet.onUnanswered = [&](const sim::Scan &s) {
        ++unanswered;
        say(answerLine(s, nullptr));
    };
    fleet.connect(5s);
    if (fleet.ready() == 0) {
        complain("terminal-sim: no terminal could connect to " + o.host + ":" +
                 std::to_string(o.port));
        return 1;
    }
    const auto start = Clock::now();
    // The seconds between scans for the whole fleet; at --rate 10 that is 100 ms.
    const auto interval = std::chrono::duration<double>(1.0 / o.rate);
    auto nextScan = start;
    std::size_t sent = 0;
    // With --duration the codes cycle until the time is up; without it, each code is sent exactly
    // once.
    const auto moreToSend = [&] {
        if (o.duration)
            return Clock::now() - start < std::chrono::duration<double>(*o.duration);
        return sent < o.codes.size();
    };
    // One scan at a time per terminal, so every answer is the answer to the
    // code printed with it.
    while (moreToSend() || fleet.anyPending()) {
        if (fleet.ready() == 0 && !fleet.anyPending())
            break;
        // nextScan advances by a fixed interval instead of being reset to now, so a loop that
        // falls behind catches up one scan per turn. When no terminal is idle, nextScan stays put
        // and the scan goes out as soon as one frees up.
        if (moreToSend() && Clock::now() >= nextScan) {
            if (SimTerminal *t = fleet.next(true)) {
                // The modulo lets a timed run repeat the list: with 8 codes, scan number 9 sends
                // the first code again.
                scanEntry(*t, o.codes[sent % o.codes.size()]);
                ++sent;
                nextScan += std::chrono::duration_cast<Clock::duration>(interval);
            }
        }
        // Network work happens only inside run_for, so answers and expiries are handled in 1 ms
        // steps between sends.
        io.run_for(1ms);
        fleet.expire();
        // Leaves the loop once every terminal has closed, because their pending scans were already
        // reported as unanswered.
        if (std::none_of(fleet.terminals().begin(), fleet.terminals().end(),
                         [](const auto &t) { return t->isOpen(); }))
            break;
    }
    fleet.closeAll();
    // Gives the close operations a short time to run before the io_context is destroyed.
    io.run_for(50ms);
    const bool complete = o.duration || sent == o.codes.size();
    return unanswered == 0 && complete ? 0 : 1;
}

// Load mode sends scans at a fixed total rate to any ready terminal, so one terminal may have
// several scans pending at once. It optionally asks for picture lists at their own rate, then
// prints counts and latency percentiles.
int runLoad(const Options &o) {
    asio::io_context io;
    Fleet fleet(io, o);
    sim::LatencyRecorder latencies;
    sim::SampleLog samples;
    long found = 0;
    long notFound = 0;
    long unanswered = 0;
    fleet.onAnswer = [&](SimTerminal &, const sim::Scan &s, const sim::Answer &a) {
        // Latency runs from the recorded send time to the moment the answer handler runs on the
        // network thread.
        const auto took = Clock::now() - s.sent;
        latencies.add(took);
        samples.add(s.sent, took);
        if (a.kind == sim::Answer::Price || a.kind == sim::Answer::CardBonus)
            ++found;
        else
            ++notFound;
    };
    fleet.onUnanswered = [&](const sim::Scan &s) {
        samples.add(s.sent, std::nullopt);
        ++unanswered;
    };
    // The picture lists asked for, and how long each terminal took to hold
    // its list.
    sim::LatencyRecorder pictureTimes;
    std::size_t askIndex = 0; // the next terminal to ask, in fleet order
    int asked = 0;
    int holding = 0;
    std::optional<Clock::time_point> firstAsk;
    std::optional<Clock::time_point> lastHeld;
    fleet.onPicture = [&](SimTerminal &t) {
        // The equality counts a terminal only once, when it reaches exactly N pictures, and only
        // if it had asked; its time runs from its own ask.
        if (o.expectPictures > 0 && t.askedPictures() && t.picturesReceived() == o.expectPictures) {
            ++holding;
            lastHeld = Clock::now();
            pictureTimes.add(*lastHeld - *t.askedPictures());
        }
    };
    fleet.connect(30s);
    say("terminals " + std::to_string(o.terminals) + " connected " + std::to_string(fleet.ready()) +
        " failed " + std::to_string(o.terminals - fleet.ready()));

    // The signal handler runs inside io.run_for like any other handler, so setting the flag there
    // is seen by the loop conditions on the same thread.
    asio::signal_set signals(io, SIGINT, SIGTERM);
    bool stop = false;
    signals.async_wait([&](asio::error_code, int) { stop = true; });

    const double seconds = o.duration.value_or(10);
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long sent = 0;
    while (!stop && Clock::now() < end) {
        if (o.rate > 0) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            // The number of scans owed by now, counting one at the start: at rate 10 and 0.25 s
            // elapsed, floor(2.5) + 1 = 3 scans in total.
            const long due = static_cast<long>(std::floor(elapsed * o.rate)) + 1;
            for (; sent < due; ++sent) {
                SimTerminal *t = fleet.next(false);
                // With no ready terminal the loop stops without counting the scan, so the owed
                // scans are sent on a later turn.
                if (!t)
                    break;
                scanEntry(*t, o.codes[static_cast<std::size_t>(sent) % o.codes.size()]);
            }
        }
        if (o.askPictures > 0) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            // The same schedule for picture asks, capped at the fleet size: at 2 terminals a
            // second and 1.6 s elapsed, the first 4 terminals have asked. A terminal that is not
            // ready when its turn comes is passed over and never asks.
            const auto due = std::min(fleet.terminals().size(),
                                      static_cast<std::size_t>(elapsed * o.askPictures) + 1);
            for (; askIndex < due; ++askIndex) {
                SimTerminal &t = *fleet.terminals()[askIndex];
                if (!t.isReady())
                    continue;
                t.askPictures();
                // Only the first ask sets firstAsk; value_or keeps the earlier time after that.
                firstAsk = firstAsk.value_or(Clock::now());
                ++asked;
            }
        }
        // With nothing to send, the loop only keeps the connections alive, so it can wait longer
        // per turn.
        io.run_for(o.rate > 0 || o.askPictures > 0 ? 1ms : 100ms);
        fleet.expire();
        // With --rate 0 and --expect-pictures, the run ends early once every terminal has had its
        // turn and all that asked hold their lists.
        if (o.rate <= 0 && o.expectPictures > 0 && askIndex == fleet.terminals().size() &&
            holding == asked)
            break;
    }
    // After scanning stops, answers still in flight get up to one timeout to arrive before the
    // counts are taken.
    const auto drainUntil = Clock::now() + std::chrono::milliseconds(o.timeoutMs);
    while (!stop && fleet.anyPending() && Clock::now() < drainUntil) {
        io.run_for(1ms);
        fleet.expire();
    }
    // Any scan still pending after the drain is given up here and counted directly, so every sent
    // scan ends up as found, not found or unanswered.
    for (auto &t : fleet.terminals())
        for (const sim::Scan &s : t->expire(Clock::duration::min())) {
            samples.add(s.sent, std::nullopt);
            ++unanswered;
        }
    fleet.closeAll();
    io.run_for(50ms);
    // The sample file is written only when --samples was given, and a write failure ends the run
    // with status 1 before the summaries are printed.
    if (!o.samples.empty() && !samples.write(o.samples)) {
        std::cerr << "terminal-sim: cannot write " << o.samples << "\n";
        return 1;
    }

    say("scans " + std::to_string(sent) + " found " + std::to_string(found) + " notfound " +
        std::to_string(notFound) + " unanswered " + std::to_string(unanswered) + " late " +
        std::to_string(fleet.late()));
    say("latency_ms " + latencies.summary());
    if (o.askPictures > 0) {
        long received = 0;
        long stored = 0;
        for (const auto &t : fleet.terminals()) {
            received += t->picturesReceived();
            stored += t->picturesStored();
        }
        say("pictures asked " + std::to_string(asked) + " holding " + std::to_string(holding) +
            " received " + std::to_string(received) + " stored " + std::to_string(stored));
        if (o.expectPictures > 0) {
            // The "all" time runs from the first ask to the last terminal that came to hold its
            // list, or 0 when no ask was made or no terminal came to hold its list.
            const double all =
                firstAsk && lastHeld
                    ? std::chrono::duration<double, std::milli>(*lastHeld - *firstAsk).count()
                    : 0;
            char text[32];
            std::snprintf(text, sizeof text, " all %.3f", all);
            say("pictures_ms " + pictureTimes.summary() + text);
        }
    }
    return 0;
}

// The network runs on its own thread while this thread reads commands. Every call on the terminal
// is posted to the io_context, so the terminal is only touched on the network thread, as its
// handlers expect.
int runInteractive(const Options &o) {
    asio::io_context io;
    const auto server = resolve(io, o);
    sim::TerminalSetup setup{server, 1, o.type, o.address, o.pictures};
    SimTerminal::Handlers handlers;
    handlers.ready = [](SimTerminal &t) {
        say("connected as terminal " + std::to_string(t.id()) + "; type a bar code, or help");
    };
    handlers.answered = [](SimTerminal &, const sim::Scan &s, const sim::Answer &a) {
        switch (a.kind) {
        case sim::Answer::Price:
            say(utf8FromWindows1252(a.text1) + "  " + utf8FromWindows1252(a.text2));
            break;
        case sim::Answer::NotFound:
            say("not found: " + utf8FromWindows1252(s.code));
            break;
        case sim::Answer::CardBonus:
            say("card: " + utf8FromWindows1252(a.text1) + "  " + utf8FromWindows1252(a.text2));
            break;
        case sim::Answer::CardNotFound:
            say("card not found: " + utf8FromWindows1252(s.code));
            break;
        }
    };
    handlers.event = [](SimTerminal &, const std::string &line) {
        say(line);
    };
    // A lost connection ends the program from the network thread. std::quick_exit does not flush
    // the standard streams, hence the explicit flush before it.
    handlers.closed = [](SimTerminal &, const std::string &why) {
        say("disconnected: " + why);
        std::cout.flush();
        std::quick_exit(1);
    };
    auto terminal = std::make_shared<SimTerminal>(io, setup, std::move(handlers));
    say("connecting to " + o.host + ":" + std::to_string(o.port) + " as a terminal of type " +
        std::to_string(o.type));
    terminal->connect();
    // Keeps io.run() from returning while the io_context has no pending work, for example between
    // commands.
    auto work = asio::make_work_guard(io);
    std::thread network([&] { io.run(); });

    std::string line;
    // Trimmed the same way as code files, so input typed or piped with CRLF line endings works.
    while (std::getline(std::cin, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty())
            continue;
        if (line == "quit" || line == "exit")
            break;
        if (line == "help") {
            say("CODE | card CODE | pictures | status N | records | quit");
            continue;
        }
        // line is captured by value because the loop variable changes before the posted work runs;
        // the terminal is captured by reference and outlives the network thread, which is joined
        // below.
        asio::post(io, [&, line] {
            if (!terminal->isReady()) {
                say("not connected yet");
            } else if (line == "pictures") {
                terminal->askPictures();
                say("asked for pictures (392)");
            } else if (line == "records") {
                say(terminal->describeRecords());
            } else if (line.rfind("status ", 0) == 0) {
                char *end = nullptr;
                // Parses the text after "status " as a decimal number; trailing characters are
                // refused instead of being sent.
                const long status = std::strtol(line.c_str() + 7, &end, 10);
                if (*end != '\0')
                    say("status expects a whole number");
                else
                    terminal->sendReply(TL_REPLY_STATUS, static_cast<int32_t>(status));
            } else if (line.rfind("card ", 0) == 0) {
                terminal->presentCard(windows1252FromUtf8(line.substr(5)));
            } else {
                terminal->scan(windows1252FromUtf8(line));
            }
        });
    }
    // Closing is posted like every other call. Releasing the work guard then lets io.run() return
    // once the remaining work is done, and join waits for that.
    asio::post(io, [&] { terminal->close(); });
    work.reset();
    network.join();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // parse() exits on bad arguments and has already checked that the mode is one of the three, so
    // anything left is load mode.
    const Options o = parse(argc, argv);
    if (o.mode == "interactive")
        return runInteractive(o);
    if (o.mode == "scripted")
        return runScripted(o);
    return runLoad(o);
}
