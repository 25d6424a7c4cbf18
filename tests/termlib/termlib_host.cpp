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

#include <iostream>
#include <string>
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
        std::cout << "failed" << std::endl;
        return 1;
    }
    std::cout << "listening " << softLimit() << std::endl;
    std::string command;
    while (std::cin >> command) {
        if (command == "count") {
            TTABSOCK table;
            GetTabConectados(&table, 1);
            std::cout << table.NumSockConec << std::endl;
        } else if (command == "answer") {
            std::cout << answerBarcodes() << std::endl;
        } else if (command == "cpu") {
            std::cout << cpuMilliseconds() << std::endl;
        } else if (command == "soft") {
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            std::cin >> limit.rlim_cur;
            std::cout << (setrlimit(RLIMIT_NOFILE, &limit) == 0 ? "ok" : "failed") << std::endl;
        } else {
            std::cout << "unknown command " << command << std::endl;
        }
    }
    return 0;
}
