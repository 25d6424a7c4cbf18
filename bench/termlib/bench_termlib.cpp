// Figures of the terminal library alone, measured in one run:
//  - scan to reply: a terminal sends a bar code, a tight poll loop takes it and
//    answers with a price, the terminal reads the answer; p50 and p99 with 1,
//    100 and 1022 terminals connected;
//  - CPU the library uses over 60 s with 1022 idle terminals connected, the
//    monitor's keep-alives every 3 s and the 10 ms poll of every queue. The
//    terminals are played by terminal-sim in its own process, so only the
//    library's work is counted here.
//
//   bench_termlib [--scans N] [--cpu-seconds S]

#include "MachinePauses.h"
#include "Protocol.h"
#include "termlib.h"

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// The process's environment, handed to posix_spawn so that terminal-sim inherits it.
extern char **environ;

namespace {

namespace proto = termlib::protocol;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int connectedCount() {
    TTABSOCK t;
    GetTabConectados(&t, 1);
    return t.NumSockConec;
}

// Polls the library's table every 10 ms; true at once when the count already matches.
bool waitForCount(int count, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (connectedCount() != count) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A frame is a 2-byte little-endian length followed by that many bytes of body: the header 0x05
// 0x01 means 261 bytes. Both reads block until they are complete.
std::vector<uint8_t> readFrame(tcp::socket &s) {
    uint8_t header[2];
    asio::read(s, asio::buffer(header));
    std::vector<uint8_t> body(static_cast<std::size_t>(header[0] | (header[1] << 8)));
    asio::read(s, asio::buffer(body));
    return body;
}

// Terminals that have said hello, each a blocking socket.
std::vector<tcp::socket> connectTerminals(asio::io_context &io, uint16_t port, int count) {
    std::vector<tcp::socket> sockets;
    const tcp::endpoint server(asio::ip::address_v4::loopback(), port);
    // Terminals connect one at a time, each waiting for its Welcome before the next starts, so
    // every returned socket has finished its hello; no_delay keeps small frames from being held
    // back.
    for (int i = 0; i < count; ++i) {
        tcp::socket s(io);
        s.connect(server);
        s.set_option(tcp::no_delay(true));
        asio::write(s, asio::buffer(proto::encode(proto::TerminalMessage{proto::Hello{}})));
        const auto welcome = readFrame(s);
        if (welcome.empty() || welcome[0] != uint8_t(proto::MessageType::Welcome)) {
            std::fprintf(stderr, "terminal %d was not welcomed\n", i);
            std::exit(1);
        }
        sockets.push_back(std::move(s));
    }
    return sockets;
}

void scanToReply(asio::io_context &io, uint16_t port, int terminals, int scans) {
    auto sockets = connectTerminals(io, port, terminals);
    // The library must list every terminal before timing starts, so none is still being registered
    // during the scans.
    if (!waitForCount(terminals, 10s)) {
        std::fprintf(stderr, "the library does not list %d terminals\n", terminals);
        std::exit(1);
    }
    std::atomic<bool> stop{false};
    // Polls without pause until told to stop, answering each bar code with a price, so a scan's
    // time has no poll interval in it.
    std::thread poller([&] {
        int32_t t = 0, kind = 0, count = 0;
        char code[TL_CODE_BUFFER_SIZE];
        while (!stop.load(std::memory_order_relaxed))
            if (bReceiveBarcode(&t, &kind, code, &count) && count > 0)
                bSendProdPrice(t, "ARROZ TIPO 1 PACOTE 5 KG", "R$ 25,90");
    });
    const auto frame = proto::encode(proto::TerminalMessage{proto::Barcode{'E', "7891234567890"}});
    std::vector<double> ms;
    // Scans before warmUp are not recorded: 20,000 scans add 1,000 untimed ones first, and 500 add
    // 50.
    const int warmUp = std::min(scans / 10, 1000);
    for (int i = 0; i < scans + warmUp; ++i) {
        // Terminals take turns with one request in flight at a time, so each time is one round
        // trip alone.
        tcp::socket &s = sockets[static_cast<std::size_t>(i % terminals)];
        const auto start = Clock::now();
        asio::write(s, asio::buffer(frame));
        const auto reply = readFrame(s);
        const auto took = Clock::now() - start;
        if (reply.empty() || reply[0] != uint8_t(proto::MessageType::Price)) {
            std::fprintf(stderr, "unexpected answer\n");
            std::exit(1);
        }
        if (i >= warmUp)
            ms.push_back(std::chrono::duration<double, std::milli>(took).count());
    }
    // The flag only has to be seen eventually by the poller, and join() orders what follows.
    stop = true;
    poller.join();
    std::printf("  %4d terminals connected: p50 %.3f ms  p99 %.3f ms  (max %.3f ms, %d scans)\n",
                terminals, bench::percentileMs(ms, 50), bench::percentileMs(ms, 99),
                bench::percentileMs(ms, 100), scans);
    std::fflush(stdout);
    // Closing the sockets disconnects every terminal; the wait lets the library list 0 before the
    // next size, its result unchecked.
    sockets.clear();
    waitForCount(0, 10s);
}

// Fills `u` as well, so the caller can split user and system time afterwards.
double cpuSeconds(rusage &u) {
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
           u.ru_stime.tv_usec / 1e6;
}

void idleCpu(const std::string &simulator, uint16_t port, int seconds) {
    const std::string portText = std::to_string(port);
    // The simulator runs 120 s past the measurement so it stays connected throughout; it is
    // stopped with SIGTERM at the end.
    const std::string duration = std::to_string(seconds + 120);
    const char *argv[] = {
        simulator.c_str(), "load",           "--terminals", "1022",           "--rate", "0",
        "--duration",      duration.c_str(), "--port",      portText.c_str(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // terminal-sim's stdout goes to /dev/null; its stderr stays shared with this program.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, simulator.c_str(), &actions, nullptr, const_cast<char **>(argv),
                    environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", simulator.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    // All TL_MAX_TERMINALS terminals must be listed within 60 s; otherwise the simulator is
    // stopped and the program exits.
    if (!waitForCount(TL_MAX_TERMINALS, 60s)) {
        std::fprintf(stderr, "terminal-sim did not connect 1022 terminals (%d)\n",
                     connectedCount());
        kill(pid, SIGTERM);
        std::exit(1);
    }

    // What the server does to the library meanwhile: the 3 s monitor (table,
    // address texts, keep-alives) and the 10 ms poll of every queue.
    rusage before{}, after{};
    const double cpuBefore = cpuSeconds(before);
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    auto nextMonitor = start;
    // The lowest count seen over the monitor passes shows whether any terminal dropped during the
    // run.
    int minConnected = TL_MAX_TERMINALS;
    while (Clock::now() < end) {
        if (Clock::now() >= nextMonitor) {
            TTABSOCK t;
            GetTabConectados(&t, 1);
            minConnected = std::min(minConnected, t.NumSockConec);
            // Slots with a zero socket are empty; for each other slot the address is formatted and
            // a keep-alive sent.
            for (int i = 0; i < TL_MAX_TERMINALS; ++i) {
                if (t.TabSock[i] == 0)
                    continue;
                char address[TL_ADDRESS_SIZE];
                TCinet_ntoa(t.TabUID[i], address);
                bEnviaVivo(t.TabSock[i]);
            }
            // Advancing from the previous due time keeps passes on a fixed 3 s schedule; if the
            // loop falls more than 3 s behind, passes run back to back until it catches up.
            nextMonitor += 3s;
        }
        int32_t terminal = 0, kind = 0, count = 0, code = 0;
        char buffer[TL_CODE_BUFFER_SIZE];
        // Every queue is polled once per round with its result discarded, then responses are
        // drained until none is left.
        bReceiveBarcode(&terminal, &kind, buffer, &count);
        bReceiveCardCode(&terminal, buffer, &count);
        TParamRec p{};
        bReceiveParam(&p);
        TUpdConfigRec u{};
        bReceiveUpdConfig(&u);
        TWlanConfigRec w{};
        bReceiveWlanConfig(&w);
        TMacAddrRec m{};
        bReceiveMacAddrConfig(&m);
        TConfigRec c{};
        bReceiveConfig(&c);
        while (GetResponseCtr(&terminal, &code)) {
        }
        // The sleep sets the 10 ms polling period; each round takes that plus its own work.
        std::this_thread::sleep_for(10ms);
    }
    // RUSAGE_SELF counts this thread and the library's threads; terminal-sim, being another
    // process, is not included.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuAfter = cpuSeconds(after);
    const double user = (after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                        (after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6;
    const double system = (after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                          (after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1e6;
    std::printf("  over %.1f s: user %.2f s + system %.2f s = %.2f s of CPU, %.2f %% of one "
                "core; terminals connected throughout: %d of 1022 at the lowest\n",
                wall, user, system, cpuAfter - cpuBefore, 100.0 * (cpuAfter - cpuBefore) / wall,
                minConnected);
    // Reaps the simulator so that no zombie is left behind.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char **argv) {
    int scans = 20000;
    int cpuSecondsToRun = 60;
    // Options come in name and value pairs; scans are at least 100 and CPU seconds at least 1,
    // with atoi turning bad text into 0 before that floor.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--scans")
            scans = std::max(100, std::atoi(argv[i + 1]));
        else if (option == "--cpu-seconds")
            cpuSecondsToRun = std::max(1, std::atoi(argv[i + 1]));
    }
    // Both ends of 1022 connections live in this process.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Raising the soft limit to the hard one makes room for the 2,044 sockets of 1022 connections.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);

    asio::io_context io;
    uint16_t port = 0;
    {
        // Binding to port 0 lets the system pick a free loopback port; the probe closes at the end
        // of the block and its number is reused for the library's server.
        tcp::acceptor probe(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        port = probe.local_endpoint().port();
    }
    // The process id in the name keeps concurrent runs from sharing a settings file.
    const auto ini = std::filesystem::temp_directory_path() /
                     ("bench_termlib_" + std::to_string(getpid()) + ".ini");
    std::ofstream(ini) << "[Server]\nBindAddress=127.0.0.1\nPort=" << port << "\n";
    // The settings path is set in TERMLIB_INI before vInitialize, and the file is deleted only
    // after tc_startserver has succeeded.
    setenv("TERMLIB_INI", ini.c_str(), 1);
    vInitialize();
    if (!tc_startserver()) {
        std::fprintf(stderr, "the library did not start\n");
        return 1;
    }
    std::filesystem::remove(ini);

    std::printf("terminal library %08X, %u cores\n", static_cast<unsigned>(dll_version()),
                std::thread::hardware_concurrency());
    std::printf("scan to reply through the library alone, a tight poll loop answering:\n");
    // Sizes run in turn; each scanToReply leaves the library with no terminals before the next.
    for (const int terminals : {1, 100, int(TL_MAX_TERMINALS)})
        scanToReply(io, port, terminals, scans);

    std::printf("library CPU with 1022 idle terminals, keep-alives every 3 s, 10 ms polling:\n");
    std::fflush(stdout);
    // terminal-sim is looked for beside this program's binary.
    const auto simulator = std::filesystem::path(argv[0]).parent_path() / "terminal-sim";
    idleCpu(simulator.string(), port, cpuSecondsToRun);
    return 0;
}
