/*
 * Configures the image grid's columns, keeps the language texts its own checks and tooltip need,
 * shows the unsent-rows tooltip and keeps double clicks off the file-name column.
 */
#include "ImageGrid.h"

#include "admin/TableEditing.h"

#include <QHelpEvent>
#include <QToolTip>

namespace admin {

ImageGrid::ImageGrid(QWidget *parent)
    : StringGrid(tableTitles(LocalTable::Images), startRowCount(LocalTable::Images), false,
                 parent) {
    setObjectName(QStringLiteral("GridImages"));
    // Wide enough to read a picture's name, its loop and its pause at once,
    // and their titles in either language ("Repetições").
    setColumnWidth(0, 160);
    setColumnWidth(1, 80);
    setColumnWidth(2, 60);
    // Gives the hint and the refusals a value before the window applies a language for the first
    // time.
    ImageGrid::setLanguage(LanguageTexts());
}

void ImageGrid::checkImageList() const {
    admin::checkImageList(imageList(), titles(), refusals_);
}

void ImageGrid::setLanguage(const LanguageTexts &texts) {
    unsentRowsHint_ = texts.text(u"HINTS", u"imagerows");
    refusals_ = texts.refusals();
}

bool ImageGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Row 0 holds the titles, so rows 1 to ImageSlots are the ones sent; any row past
        // ImageSlots gets the hint with the slot count filled in. Points below the last row give
        // -1 and fall through.
        if (rowAt(help->pos().y()) > ImageSlots) {
            QToolTip::showText(help->globalPos(), unsentRowsHint_.arg(ImageSlots), viewport());
            return true;
        }
    }
    return StringGrid::viewportEvent(event);
}

bool ImageGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // A double click on the name cell opens no editor; other triggers and other columns edit as
    // usual.
    if (trigger == DoubleClicked && index.column() == 0)
        return false;
    return StringGrid::edit(index, trigger, event);
}

} // namespace admin
