/*
 * Paints the whole panel on every paint event from the stored direction, colours, caption and
 * caption offset; each setter stores its value and schedules a repaint.
 */
#include "TPainelGradiente.h"

#include <QLinearGradient>
#include <QPainter>

namespace dialogs {

TPainelGradiente::TPainelGradiente(Direcao direcao, QWidget *parent)
    : QWidget(parent)
    , direcao_(direcao) {
    // The gradient fills every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPainelGradiente::setCores(const QColor &inicio, const QColor &fim) {
    inicio_ = inicio;
    fim_ = fim;
    update();
}

void TPainelGradiente::setLegenda(const QString &legenda) {
    legenda_ = legenda;
    update();
}

void TPainelGradiente::setCorLegenda(const QColor &cor) {
    corLegenda_ = cor;
    update();
}

void TPainelGradiente::setFonteLegenda(const QFont &fonte) {
    fonteLegenda_ = fonte;
    update();
}

void TPainelGradiente::setTopoLegenda(int topo) {
    topoLegenda_ = topo;
    update();
}

void TPainelGradiente::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Vertical runs top to bottom and horizontal left to right, across the widget's current size.
    const QPointF fimGradiente = direcao_ == Vertical ? QPointF(0, height()) : QPointF(width(), 0);
    QLinearGradient gradiente(QPointF(0, 0), fimGradiente);
    gradiente.setColorAt(0, inicio_);
    gradiente.setColorAt(1, fim_);
    p.fillRect(rect(), gradiente);
    if (legenda_.isEmpty())
        return;
    p.setFont(fonteLegenda_);
    p.setPen(corLegenda_);
    // The caption box starts topoLegenda_ px down and spans the full width; topo 10 on a 94 px
    // panel gives a box 84 px tall.
    p.drawText(QRect(0, topoLegenda_, width(), height() - topoLegenda_),
               Qt::AlignHCenter | Qt::AlignTop, legenda_);
}

} // namespace dialogs
