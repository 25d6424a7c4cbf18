/*
 * Paints a button as a face pixmap centred in its area with its caption over it, both shifted one
 * pixel while pressed. entrou and saiu are emitted after the base class has handled the pointer
 * entering or leaving, so the owner can swap the face with setFace; desenhaFace builds such faces.
 */
#include "TBotaoFace.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace dialogs {

TBotaoFace::TBotaoFace(QWidget *parent)
    : QAbstractButton(parent) {
    // Without focus, keys stay with the window that holds the button, and only a click presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Starts at the size hint, 109 x 28, a little larger than the face.
    resize(sizeHint());
}

void TBotaoFace::setFace(const QPixmap &face) {
    face_ = face;
    update();
}

void TBotaoFace::setCorLegenda(const QColor &cor) {
    corLegenda_ = cor;
    update();
}

QPixmap TBotaoFace::desenhaFace(const QColor &cor) {
    QPixmap face(105, 25);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    // Offset by half a pixel so the one-pixel outline falls on whole pixels and stays sharp when
    // antialiased.
    const QRectF barra(0.5, 0.5, 104, 24);
    QPainterPath caminho;
    caminho.addRoundedRect(barra, 11, 11);
    // A vertical gradient, lighter at the top, the plain colour at mid-height and darker at the
    // bottom; the outline is darker still.
    QLinearGradient luz(barra.topLeft(), barra.bottomLeft());
    luz.setColorAt(0, cor.lighter(140));
    luz.setColorAt(0.5, cor);
    luz.setColorAt(1, cor.darker(130));
    p.fillPath(caminho, luz);
    p.setPen(QPen(cor.darker(170), 1));
    p.drawPath(caminho);
    return face;
}

void TBotaoFace::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (!face_.isNull()) {
        // Centres the face: a 105 x 25 face in the default 109 x 28 button sits at (2, 1).
        const QPoint canto((width() - face_.width()) / 2, (height() - face_.height()) / 2);
        // While pressed, the face and the caption both move one pixel right and down, so the
        // button looks pushed in.
        p.drawPixmap(isDown() ? canto + QPoint(1, 1) : canto, face_);
    }
    p.setFont(font());
    p.setPen(corLegenda_);
    p.drawText(isDown() ? rect().translated(1, 1) : rect(), Qt::AlignCenter, text());
}

void TBotaoFace::enterEvent(QEnterEvent *event) {
    QAbstractButton::enterEvent(event);
    // The signal comes after the base handling, so the button's own hover state is already
    // updated.
    Q_EMIT entrou();
}

void TBotaoFace::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    Q_EMIT saiu();
}

} // namespace dialogs
