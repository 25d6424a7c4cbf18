// termlib-host: the terminal library's server alone in a process of its own,
// for tests that run it under limits of its own (open files). It starts the
// server, prints "listening <soft limit on open files>" (or "failed") and
// then answers one line of standard output per command line:
//   count      terminals connected
//   answer     answers every waiting bar code with "not found"; how many
//   cpu        processor time used so far, in milliseconds
//   soft N     sets the soft limit on open files to N; "ok" or "failed"
// It ends at the end of its input.

#include "termlib.h"

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

rlim_t softLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

long long cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) {
        return t.tv_sec * 1000LL + t.tv_usec / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int answerBarcodes() {
    int answered = 0;
    int32_t terminal = 0;
    int32_t kind = 0;
    int32_t count = 0;
    char code[TL_CODE_BUFFER_SIZE];
    while (bReceiveBarcode(&terminal, &kind, code, &count)) {
        bSendProdNotFound(terminal);
        ++answered;
    }
    return answered;
}

} // namespace

int main() {
    vInitialize();
    if (!tc_startserver()) {
        std::puts("failed");
        return 1;
    }
    std::printf("listening %llu\n", static_cast<unsigned long long>(softLimit()));
    std::fflush(stdout);
    // Plain stdio, no streams: the sanitizer's check of a stream's dynamic
    // type opens a pipe, which fails while the process is out of descriptors.
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        unsigned long long soft = 0;
        if (std::strcmp(line, "count\n") == 0) {
            TTABSOCK table;
            GetTabConectados(&table, 1);
            std::printf("%d\n", table.NumSockConec);
        } else if (std::strcmp(line, "answer\n") == 0) {
            std::printf("%d\n", answerBarcodes());
        } else if (std::strcmp(line, "cpu\n") == 0) {
            std::printf("%lld\n", cpuMilliseconds());
        } else if (std::sscanf(line, "soft %llu", &soft) == 1) {
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = soft;
            std::puts(setrlimit(RLIMIT_NOFILE, &limit) == 0 ? "ok" : "failed");
        } else {
            std::printf("unknown command %s", line);
        }
        std::fflush(stdout);
    }
    return 0;
}
