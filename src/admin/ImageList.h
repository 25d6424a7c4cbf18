#pragma once
// The image list as a terminal is sent it: the image grid's data rows (file
// name in the folder "images", loop, pause), copied on the user-interface
// thread when an update is asked for, so that no worker reads the grid.
// Entry i is grid row i + 1 and goes to slot i + 1.

#include "admin/RefusalTexts.h"
#include "admin/StringGridModel.h"

#include <vector>

namespace admin {

// Picture slots of a terminal: rows beyond this many are never sent (the
// next slot clears a terminal's list).
inline constexpr int ImageSlots = 254;

using ImageList = std::vector<GridRow>;

// The rows of a grid's model that a terminal can hold, copied.
ImageList copyImageList(const StringGridModel &grid);

// The operator's Send refuses a list in which a row that names a picture has
// a loop or pause that cannot be sent: raises util::Error naming each such
// row and column by `titles` (the grid's row 0), in the words of `refusals`.
void checkImageList(const ImageList &rows, const GridRow &titles, const RefusalTexts &refusals);

} // namespace admin
