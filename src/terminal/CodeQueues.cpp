#include "CodeQueues.h"

#include <algorithm>

namespace terminal {

CodeQueues::CodeQueues(int limitPerTerminal)
    : limit_(static_cast<std::size_t>(std::max(1, limitPerTerminal))) {}

bool CodeQueues::push(Code code) {
    std::deque<Code> &queue = queues_[code.terminal];
    if (queue.size() >= limit_) {
        ++dropped_;
        ++droppedBy_[code.terminal];
        return false;
    }
    // A terminal with nothing waiting joins the round at its end.
    if (queue.empty())
        round_.push_back(code.terminal);
    queue.push_back(std::move(code));
    return true;
}

bool CodeQueues::pop(Code &code) {
    if (round_.empty())
        return false;
    const int32_t terminal = round_.front();
    round_.pop_front();
    const auto queue = queues_.find(terminal);
    code = std::move(queue->second.front());
    queue->second.pop_front();
    // An emptied queue goes, so identifiers that come and go hold no memory.
    if (queue->second.empty())
        queues_.erase(queue);
    else
        round_.push_back(terminal);
    return true;
}

} // namespace terminal
