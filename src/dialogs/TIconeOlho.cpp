/*
 * Draws the eye from the widget's current width, so it scales when resized, and turns a
 * left-button release inside the widget into the clicado signal. setValorVisivel only stores the
 * flag and schedules a repaint.
 */
#include "TIconeOlho.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace dialogs {

TIconeOlho::TIconeOlho(QWidget *parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

void TIconeOlho::setValorVisivel(bool visivel) {
    valorVisivel_ = visivel;
    update();
}

void TIconeOlho::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro(width() / 2.0, height() / 2.0);
    // The 1.5 px margin keeps the 1.6 px outline inside the widget; at the 25 px default width the
    // half-width is 11 and the half-height 6.6.
    const qreal meiaLargura = width() / 2.0 - 1.5;
    const qreal meiaAltura = meiaLargura * 0.6;

    // Lids: two arcs meeting at the corners of the eye.
    QPainterPath olho;
    olho.moveTo(centro.x() - meiaLargura, centro.y());
    // A quadratic curve peaks halfway toward its control point, so a control at twice the
    // half-height puts each lid exactly meiaAltura from the centre.
    olho.quadTo(centro.x(), centro.y() - 2 * meiaAltura, centro.x() + meiaLargura, centro.y());
    olho.quadTo(centro.x(), centro.y() + 2 * meiaAltura, centro.x() - meiaLargura, centro.y());
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(olho);

    // Iris and pupil.
    p.setBrush(Qt::white);
    // The iris is still outlined with the white pen set for the lids.
    p.drawEllipse(centro, meiaAltura * 0.75, meiaAltura * 0.75);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centro, meiaAltura * 0.3, meiaAltura * 0.3);

    if (valorVisivel_) {
        p.setPen(QPen(Qt::white, 2));
        // The stroke runs from lower left to upper right across a square of side 2 * meiaLargura
        // around the centre.
        p.drawLine(QPointF(centro.x() - meiaLargura, centro.y() + meiaLargura),
                   QPointF(centro.x() + meiaLargura, centro.y() - meiaLargura));
    }
}

void TIconeOlho::mouseReleaseEvent(QMouseEvent *event) {
    // Acts on release, and only if the pointer is still inside, so dragging off the icon cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicado();
}

} // namespace dialogs
