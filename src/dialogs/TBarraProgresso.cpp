/*
 * Draws a percentage bar: a filled part proportional to the position, the rest in the empty
 * colour, and the caption centred over both in white.
 */
#include "TBarraProgresso.h"

#include <QPainter>

namespace dialogs {

namespace {
const QColor CorPreenchida(0x48, 0xE7, 0xE1);
const QColor CorVazia(0x00, 0x00, 0x40);
} // namespace

TBarraProgresso::TBarraProgresso(QWidget *parent)
    : QWidget(parent) {
    // Opaque painting is declared because paintEvent fills every pixel with the two rectangles.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);
}

void TBarraProgresso::setPosicao(int percentual) {
    // Values out of range are dropped, and so is the current value, which spares a repaint.
    if (percentual < 0 || percentual > 100 || percentual == posicao_)
        return;
    posicao_ = percentual;
    update();
}

QString TBarraProgresso::legenda() const {
    return QStringLiteral("Concluídos...[%1%]").arg(posicao_);
}

void TBarraProgresso::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Multiplies before dividing so integer division keeps precision: a 200 px bar at 37 fills 200
    // * 37 / 100 = 74 px.
    const int preenchida = width() * posicao_ / 100;
    p.fillRect(QRect(0, 0, preenchida, height()), CorPreenchida);
    p.fillRect(QRect(preenchida, 0, width() - preenchida, height()), CorVazia);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, legenda());
}

} // namespace dialogs
