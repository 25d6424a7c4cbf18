/*
 * A framed box that draws the display picture inside a one-pixel border, repaints when a picture
 * is set and emits doubleClicked after the frame's own double-click handling.
 */
#include "DisplayImageView.h"

#include "admin/DisplayImage.h"

#include <QPainter>

namespace admin {

DisplayImageView::DisplayImageView(QWidget *parent)
    : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // Two pixels more on each axis for the one-pixel border on each side, leaving a contents
    // rectangle of exactly 128 x 64.
    setFixedSize(DisplayWidth + 2, DisplayHeight + 2);
}

void DisplayImageView::setPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void DisplayImageView::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), picture_);
}

void DisplayImageView::mouseDoubleClickEvent(QMouseEvent *event) {
    QFrame::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}

} // namespace admin
