/*
 * Encodes both lines once and sends them to each occupied slot of the connected-terminal table.
 */
#include "DisplayText.h"

#include "util/Ansi.h"

namespace admin {

int sendDisplayText(terminal::TerminalLibrary &library, const TTABSOCK &connected,
                    const QString &line1, const QString &line2, uint16_t time) {
    char first[TL_TEXT_SIZE];
    char second[TL_TEXT_SIZE];
    util::toAnsiField(line1, first, sizeof first);
    util::toAnsiField(line2, second, sizeof second);
    int sent = 0;
    // A zero slot is empty. The walk ends once NumSockConec terminals have been sent to; e.g. a
    // count of 2 with terminals in slots 0 and 5 stops after slot 5.
    for (int slot = 0; slot < TL_MAX_TERMINALS && sent < connected.NumSockConec; ++slot) {
        if (const int32_t terminal = connected.TabSock[slot]) {
            library.bSendDisplayMsg(terminal, first, second, time, 1);
            ++sent;
        }
    }
    return sent;
}

} // namespace admin
