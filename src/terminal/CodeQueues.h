#pragma once
// The bar codes and card codes taken from the terminal library and not yet
// answered: one bounded queue per terminal, served round robin, so that no
// terminal's backlog holds back another terminal's next code by more than one
// round. A code that finds its terminal's queue full is dropped and counted;
// the other terminals' queues are never touched.

#include <QString>
#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <utility>

namespace terminal {

class CodeQueues {
public:
    struct Code {
        int32_t terminal = 0;
        bool card = false;
        int32_t count = 0; // the count the library gave with the code
        QString text;
    };

    explicit CodeQueues(int limitPerTerminal);

    // Queues a code behind its terminal's earlier ones; false (and counted)
    // when that terminal already has its limit waiting.
    bool push(Code code);
    // Takes the next code of the round; false when none is waiting.
    bool pop(Code &code);

    bool empty() const { return round_.empty(); }
    // Codes dropped because their terminal's queue was full, since creation.
    long long dropped() const { return dropped_; }
    // The codes dropped since the last call, by terminal.
    std::map<int32_t, long long> takeDropped() { return std::exchange(droppedBy_, {}); }

private:
    std::size_t limit_;
    std::unordered_map<int32_t, std::deque<Code>> queues_;
    // The terminals with codes waiting, in the order they are served; each
    // appears once.
    std::deque<int32_t> round_;
    long long dropped_ = 0;
    std::map<int32_t, long long> droppedBy_;
};

} // namespace terminal
