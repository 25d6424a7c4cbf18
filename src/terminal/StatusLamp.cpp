/*
 * Draws one lamp as an antialiased circle with a black outline and the fill of its state, and
 * repaints only when the state changes.
 */
#include "StatusLamp.h"

#include <QPainter>
#include <algorithm>

namespace terminal {

StatusLamp::StatusLamp(QWidget *parent)
    : QWidget(parent) {
    resize(Diameter, Diameter);
}

QColor StatusLamp::fill(LampColor color) {
    return color == LampColor::Green ? QColor(0, 128, 0) : QColor(255, 255, 0);
}

void StatusLamp::setColor(LampColor color) {
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void StatusLamp::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill(color_));
    // Subtracting one and offsetting by 0.5 keep the 1-pixel pen inside the widget. The smaller
    // side is used when the widget is not square.
    const int side = std::min(width(), height()) - 1;
    painter.drawEllipse(QRectF(0.5, 0.5, side, side));
}

} // namespace terminal
