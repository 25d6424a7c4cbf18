#pragma once
// The event poller: every 10 ms it takes from the terminal library one bar
// code, one card code, one configuration record of each kind and then every
// pending command reply; it hands them on, turns the status lamps green when
// terminals answer, and writes a trace of what arrived to the received log.
// It keeps no state between ticks.

#include "terminal/LogSink.h"
#include "terminal/StatusLamps.h"
#include "terminal/TerminalEventHandler.h"
#include "terminal/TerminalLibrary.h"

namespace terminal {

class EventPoller {
public:
    EventPoller(TerminalLibrary &library, TerminalEventHandler &handler, StatusLamps &lamps,
                LogSink &log);

    // One tick. An error raised inside it ends the tick at that point and
    // goes to the error report; what the rest of the tick would have taken
    // stays with the library for the next tick.
    void Timer2Timer();

private:
    void tick();
    // One record of a kind: when it came, its lamp turns green and it is handed on.
    template <typename Record>
    void takeRecord(bool (TerminalLibrary::*receive)(Record &), int lamp,
                    void (TerminalEventHandler::*handle)(const Record &));
    void takeReplies();

    TerminalLibrary &library_;
    TerminalEventHandler &handler_;
    StatusLamps &lamps_;
    LogSink &log_;
};

} // namespace terminal
