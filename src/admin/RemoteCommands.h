#pragma once
// The four remote commands of the "Messages" tab: each turns its status lamp
// yellow and sends its operation to one terminal; the event poller turns the
// lamp green when the terminal's reply arrives.

#include "terminal/StatusLamps.h"
#include "terminal/TerminalLibrary.h"

namespace admin {

enum class RemoteCommand { AllwaysLive, CheckLive, RestartSoft, UpdSoft };

// The lamp of a command: Shape1 to Shape4.
int lampOf(RemoteCommand command);

void sendRemoteCommand(terminal::TerminalLibrary &library, terminal::StatusLamps &lamps,
                       RemoteCommand command, int32_t terminal);

} // namespace admin
