#pragma once
// The instant text of the "Messages" tab (BtnMsgSendClick's walk): both lines
// to the display of every terminal of the connected-terminal table.

#include "terminal/TerminalLibrary.h"

#include <QString>

namespace admin {

// Walks `connected` from slot 0 and sends each terminal found the two lines
// (windows-1252, at most 100 bytes each) with `time`, stopping once
// NumSockConec terminals have had them and in any case after slot 1021.
// Returns the number of terminals sent to.
int sendDisplayText(terminal::TerminalLibrary &library, const TTABSOCK &connected,
                    const QString &line1, const QString &line2, uint16_t time);

} // namespace admin
