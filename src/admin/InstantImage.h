#pragma once
// The instant image of the "Messages" tab: lines of text drawn into it, and
// its sending to one terminal through temp.bmp in the program's folder.

#include "terminal/TerminalLibrary.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace admin {

// The centre lines of the first and the second line's text.
inline constexpr int Line1Centre = 16;
inline constexpr int Line2Centre = 48;

// The font the drawing starts with: "MS Sans Serif", 11 pixels high.
QFont instantImageFont();

// Draws `text` in `font`, unsmoothed and black, onto the display picture
// without clearing it: the text's cell (its width and the font's height) is
// centred on (64, centreY), halves truncated, and painted white behind the
// text. The picture stays a display picture.
void drawCentredText(QImage &display, const QString &text, const QFont &font, int centreY);

// The picture written to temp.bmp in `programDir`, replacing it, and that
// file sent to `terminal` to show at once for `pause` seconds (slot 0, loop
// 0, flag 1). Raises util::Error when the file cannot be written or its path
// cannot reach the library; nothing is sent then.
void sendInstantImage(terminal::TerminalLibrary &library, int32_t terminal, const QImage &display,
                      const QString &programDir, int pause);

} // namespace admin
