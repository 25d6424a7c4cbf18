#pragma once
// The picture-list worker (ImageUpdateWorker): sends one terminal its whole
// image list. A terminal of type 2 or above gets upd.bmp as the "updating"
// picture, the clearing of its stored list, each row's picture in the row's
// slot, and upd.bmp again to end. The worker reads only the copy of the list
// it is given and never a widget, never raises, and stops between library
// calls once `stop` is set.

#include "admin/ImageList.h"
#include "terminal/TerminalLibrary.h"

#include <QString>
#include <atomic>

namespace admin {

class SendablePictures;

// Terminal types from this one up hold a picture list.
inline constexpr int32_t PictureListTerminalType = 2;

struct ImageUpdateResult {
    int pictures = 0;      // rows sent
    int skipped = 0;       // rows not sent; their slots stay counted
    bool complete = false; // the closing upd.bmp went out
};

// Sends in this order, each picture 128 x 64:
//   upd.bmp to slot 0, loop 0, pause 254, flag 1;
//   upd.bmp with no picture (0 x 0) to slot 255, loop 0, pause 0, flag 0;
//   row r's picture to slot r with its loop and pause, flag 1;
//   upd.bmp to slot 0, loop 0, pause 0, flag 1.
// A row is skipped when its loop or pause is not a whole number from 0 to
// 65535, or its picture is missing, not a plain name in "images", does not
// decode, or its path does not fit the library's 256-byte buffer. Rows past
// the terminal's slots are not sent.
ImageUpdateResult ImageUpdateWorker(terminal::TerminalLibrary &library, int32_t terminal,
                                    const ImageList &rows, const QString &programDir,
                                    SendablePictures &pictures, const std::atomic<bool> &stop);

} // namespace admin
