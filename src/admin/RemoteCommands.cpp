/*
 * Maps each remote command to its lamp number and sends it. The lamp is set to yellow before the
 * library call.
 */
#include "RemoteCommands.h"

namespace admin {

int lampOf(RemoteCommand command) {
    switch (command) {
    case RemoteCommand::AllwaysLive:
        return 1;
    case RemoteCommand::CheckLive:
        return 2;
    case RemoteCommand::RestartSoft:
        return 3;
    case RemoteCommand::UpdSoft:
        break;
    }
    // UpdSoft, and any value outside the four, gives lamp 4.
    return 4;
}

void sendRemoteCommand(terminal::TerminalLibrary &library, terminal::StatusLamps &lamps,
                       RemoteCommand command, int32_t terminal) {
    lamps.setColor(lampOf(command), terminal::LampColor::Yellow);
    switch (command) {
    case RemoteCommand::AllwaysLive:
        library.bSendAllwaysLive(terminal);
        return;
    case RemoteCommand::CheckLive:
        library.bSendCheckLive(terminal);
        return;
    case RemoteCommand::RestartSoft:
        library.bSendRestartSoft(terminal);
        return;
    case RemoteCommand::UpdSoft:
        library.bUpdateSoftware(terminal);
        return;
    }
}

} // namespace admin
