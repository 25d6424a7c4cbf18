#pragma once
// The image grid of the "Images" tab: the pictures a terminal is sent, one
// row each (file name in the folder "images", loop, pause), under an ordinary
// title row. Rows beyond the terminals' picture slots stay in the grid but
// are never sent; their tooltip says so. A double click in the file-name column chooses a picture
// instead of editing the name.

#include "admin/StringGrid.h"

namespace admin {

// Picture slots of a terminal: rows beyond this many are never sent (the
// next slot clears a terminal's list).
inline constexpr int ImageSlots = 254;

class ImageGrid : public StringGrid {
    Q_OBJECT
public:
    explicit ImageGrid(QWidget *parent = nullptr);

protected:
    bool viewportEvent(QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
};

} // namespace admin
