#pragma once
// The event poller: every 10 ms it takes from the terminal library every bar
// code and card code waiting and answers them round robin across terminals
// within a time budget, then takes one configuration record of each kind and
// every pending command reply; it hands them on, turns the status lamps green
// when terminals answer, and writes a trace of what arrived to the received
// log, one append per tick. Codes left over when the budget is spent wait in
// per-terminal queues for the next tick.

#include "terminal/CodeQueues.h"
#include "terminal/LogSink.h"
#include "terminal/StatusLamps.h"
#include "terminal/TerminalEventHandler.h"
#include "terminal/TerminalLibrary.h"

#include <QStringList>
#include <chrono>
#include <functional>
#include <map>

namespace terminal {

class EventPoller {
public:
    using Clock = std::chrono::steady_clock;

    struct Options {
        // Time a tick may spend answering codes; at least one is answered.
        std::chrono::microseconds budget{4000};
        // Codes one terminal may have waiting; more are dropped and counted.
        int queueLimit = 32;
        // The clock the budget is measured with.
        std::function<Clock::time_point()> now = &Clock::now;
    };

    EventPoller(TerminalLibrary &library, TerminalEventHandler &handler, StatusLamps &lamps,
                LogSink &log);
    EventPoller(TerminalLibrary &library, TerminalEventHandler &handler, StatusLamps &lamps,
                LogSink &log, Options options);

    // One tick. An error raised inside it ends the tick at that point and
    // goes to the error report; the code that raised is dropped, the codes
    // still queued are answered at the next tick, and the records and replies
    // stay with the library. The lines written before the error are logged.
    void Timer2Timer();

    // Codes dropped because their terminal already had its limit waiting.
    long long droppedCodes() const { return codes_.dropped(); }
    // The same codes since the last call, by terminal.
    std::map<int32_t, long long> takeDroppedCodes() { return codes_.takeDropped(); }
    // Whether codes wait for a later tick.
    bool codesWaiting() const { return !codes_.empty(); }

private:
    void tick(QStringList &lines);
    // Moves every code the library holds into the per-terminal queues.
    void takeCodes(Clock::time_point deadline);
    void answerCodes(Clock::time_point deadline, QStringList &lines);
    // One record of a kind: when it came, its lamp turns green and it is handed on.
    template <typename Record>
    void takeRecord(bool (TerminalLibrary::*receive)(Record &), int lamp,
                    void (TerminalEventHandler::*handle)(const Record &));
    void takeReplies(QStringList &lines);

    TerminalLibrary &library_;
    TerminalEventHandler &handler_;
    StatusLamps &lamps_;
    LogSink &log_;
    Options options_;
    CodeQueues codes_;
};

} // namespace terminal
