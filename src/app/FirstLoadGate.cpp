/*
 * Queues scans while the gate is closed and replays them, in order, on the first release. The
 * queue stops growing at MaxWaiting.
 */
#include "FirstLoadGate.h"

namespace app {

bool FirstLoadGate::hold(int32_t terminal, const QString &code) {
    if (!closed_ || waiting_.size() >= MaxWaiting)
        return false;
    waiting_.emplace_back(terminal, code);
    return true;
}

void FirstLoadGate::release(const std::function<void(int32_t, const QString &)> &answer) {
    if (!closed_)
        return;
    closed_ = false;
    // The list is moved out before the answers run, so no answer walks or changes the member while
    // it is being read.
    const std::vector<std::pair<int32_t, QString>> waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto &[terminal, code] : waiting)
        answer(terminal, code);
}

} // namespace app
