/*
 * Builds the waiting window from fixed geometry: a 344x114 dialog whose upper 94 px are a
 * horizontal gradient panel, with a word-wrapped yellow label over it and a 20 px bar in the
 * bottom strip, hidden at start. The show and hide handlers reset and restore the label and bar,
 * so callers only set text, optionally show the bar, and show or hide the window.
 */
#include "TFProgressos.h"

#include "TBarraProgresso.h"
#include "TPainelGradiente.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>

namespace dialogs {

TFProgressos::TFProgressos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FProgressos"));
    // The child geometries below are laid out against these fixed 344x114 pixels.
    setFixedSize(344, 114);
    setCursor(Qt::WaitCursor);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(0xC5, 0xDB, 0xB4));
    setPalette(fundo);

    JvGradient1 = new TPainelGradiente(TPainelGradiente::Horizontal, this);
    JvGradient1->setObjectName(QStringLiteral("JvGradient1"));
    JvGradient1->setGeometry(0, 0, 344, 94);
    JvGradient1->setCores(QColor(0x35, 0x00, 0x35), QColor(0x00, 0x00, 0x40));

    LabelMensagem = new QLabel(this);
    LabelMensagem->setObjectName(QStringLiteral("LabelMensagem"));
    // The label reaches below the 94 px gradient into the bar's strip; created before the bar, it
    // lies under the bar whenever the bar shows.
    LabelMensagem->setGeometry(7, 9, 333, 112);
    QFont fm(QStringLiteral("Verdana"));
    fm.setPixelSize(13);
    LabelMensagem->setFont(fm);
    LabelMensagem->setWordWrap(true);
    LabelMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Translucent so the gradient shows through behind the text.
    LabelMensagem->setAttribute(Qt::WA_TranslucentBackground);
    QPalette texto = LabelMensagem->palette();
    texto.setColor(QPalette::WindowText, Qt::yellow);
    LabelMensagem->setPalette(texto);

    BarraProgresso = new TBarraProgresso(this);
    BarraProgresso->setObjectName(QStringLiteral("BarraProgresso"));
    BarraProgresso->setGeometry(0, 94, 344, 20);
    BarraProgresso->hide();
}

QString TFProgressos::textoPadrao() {
    return QStringLiteral(
        "\n\tProcessamento da solicitação em andamento. \n\n\tPor favor aguarde...");
}

void TFProgressos::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only blank text is replaced, so text set before showing is kept; whitespace-only text counts
    // as blank.
    if (LabelMensagem->text().trimmed().isEmpty())
        LabelMensagem->setText(textoPadrao());
    // Spontaneous show events come from the window system, so only explicit shows recentre on the
    // primary screen's available area.
    if (!event->spontaneous()) {
        // With no primary screen the window keeps its current position.
        if (QScreen *tela = QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
}

void TFProgressos::hideEvent(QHideEvent *event) {
    QDialog::hideEvent(event);
    // A hide from the window system, such as minimising, keeps the text and bar so they reappear
    // unchanged.
    if (event->spontaneous())
        return;
    LabelMensagem->clear();
    BarraProgresso->hide();
}

} // namespace dialogs
