/*
 * Draws text into the display picture by composing it on a white RGB32 canvas and converting the
 * result back through displayPixels. It sends a picture by saving it as temp.bmp in the program
 * folder and passing that file's library path.
 */
#include "InstantImage.h"

#include "admin/DisplayImage.h"
#include "admin/LibraryPath.h"
#include "util/Error.h"

#include <QDir>
#include <QPainter>

namespace admin {

QFont instantImageFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void drawCentredText(QImage &display, const QString &text, const QFont &font, int centreY) {
    // The canvas starts white and takes the current picture, so earlier drawing stays and the text
    // is added over it.
    QImage canvas(DisplayWidth, DisplayHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, display);
    QFont sharp = font;
    sharp.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(sharp);
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    const QRect cell(DisplayWidth / 2 - width / 2, centreY - height / 2, width, height);
    painter.fillRect(cell, Qt::white);
    painter.setPen(Qt::black);
    // drawText takes a baseline, so the ascent is added to put the glyphs inside the cell.
    painter.drawText(cell.left(), cell.top() + metrics.ascent(), text);
    painter.end();
    display = displayImageFromPixels(displayPixels(canvas));
}

void sendInstantImage(terminal::TerminalLibrary &library, int32_t terminal, const QImage &display,
                      const QString &programDir, int pause) {
    const QString file = QDir(programDir).filePath(QStringLiteral("temp.bmp"));
    // The file is written before the path is checked, so temp.bmp is replaced even when the path
    // is then refused.
    saveDisplayImage(display, file);
    const std::optional<QByteArray> path = libraryPath(file);
    if (!path)
        throw util::Error(
            QStringLiteral("The path %1 does not fit the terminal library's 255 bytes of "
                           "windows-1252 text; the picture was not sent.")
                .arg(QDir::toNativeSeparators(file)));
    // Slot 0, loop 0 and flag 1 make the picture show at once for `pause`.
    library.bSendImageFromFile(terminal, path->constData(), DisplayWidth, DisplayHeight, 0, 0,
                               pause, 1);
}

} // namespace admin
