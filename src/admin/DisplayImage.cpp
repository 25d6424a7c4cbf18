/*
 * Converts between Qt images and the terminals' 128 x 64 one-bit display. Picture bytes are
 * decoded first by the terminal library's BMP decoder, else by QImageReader followed by the
 * library's luminance conversion. The window's form is Format_Mono with a black-then-white colour
 * table, while terminal bytes use 1 for dark, so every byte is inverted when crossing between the
 * two. displayPixels normalises any image to that form before packing, and saveDisplayImage builds
 * on it.
 */
#include "DisplayImage.h"

#include "Bitmap.h"
#include "util/AtomicFile.h"
#include "util/Error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace admin {

namespace {

// Index 0 black, index 1 white. displayPixels compares against this exact table to tell whether an
// image is already in display form.
const QList<QRgb> MonoColours{qRgb(0, 0, 0), qRgb(255, 255, 255)};

QString decodeError(const QString &name, const QString &reason) {
    return QStringLiteral("Não foi possível abrir a imagem %1: %2").arg(name, reason);
}

// Luminance of every pixel, a transparent one showing the white behind it.
std::vector<uint8_t> luminanceOf(const QImage &picture) {
    // Painting onto a white opaque canvas composites any alpha over white before luminance is
    // taken.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    // One byte per pixel, row by row: pixel (x, y) sits at y * width + x.
    std::vector<uint8_t> luma(std::size_t(flat.width()) * std::size_t(flat.height()));
    for (int y = 0; y < flat.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x)
            luma[std::size_t(y) * std::size_t(flat.width()) + std::size_t(x)] =
                static_cast<uint8_t>(
                    termlib::bitmap::luminance(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    }
    return luma;
}

} // namespace

void MakeMonochrome(QImage &bitmap) {
    bitmap = bitmap.convertToFormat(QImage::Format_Mono, MonoColours,
                                    Qt::ThresholdDither | Qt::MonoOnly);
}

void ClearDisplayImage(QImage &bitmap) {
    bitmap = QImage(DisplayWidth, DisplayHeight, QImage::Format_Mono);
    MakeMonochrome(bitmap);
    // Colour index 1 is white in MonoColours, so the whole picture starts blank.
    bitmap.fill(1);
}

QImage displayImageFromPixels(const std::vector<uint8_t> &pixels) {
    QImage image;
    ClearDisplayImage(image);
    // 128 / 8 = 16 bytes per row. Format_Mono keeps the leftmost pixel in the high bit, as the
    // library's bytes do.
    constexpr int RowBytes = DisplayWidth / 8;
    for (int y = 0; y < DisplayHeight; ++y) {
        uchar *line = image.scanLine(y);
        for (int i = 0; i < RowBytes; ++i) {
            const std::size_t at = std::size_t(y * RowBytes + i);
            // Inverted so that a dark bit becomes index 0 (black); library byte 0x80 becomes 0x7f,
            // leftmost pixel black. Bytes past the end of a short vector become 0xff, all white.
            line[i] = at < pixels.size() ? uchar(~pixels[at]) : uchar(0xff);
        }
    }
    return image;
}

std::vector<uint8_t> displayPixels(const QImage &display) {
    QImage mono = display;
    // Anything not already a 128 x 64 mono image with exactly MonoColours is stretched onto white
    // and reconverted by the library, the same conversion a loaded file gets.
    if (mono.size() != QSize(DisplayWidth, DisplayHeight) || mono.format() != QImage::Format_Mono ||
        mono.colorTable() != MonoColours) {
        QImage scaled(DisplayWidth, DisplayHeight, QImage::Format_RGB32);
        scaled.fill(Qt::white);
        QPainter(&scaled).drawImage(scaled.rect(), display);
        mono = displayImageFromPixels(*termlib::bitmap::displayPixelsFromLuminance(
            luminanceOf(scaled), DisplayWidth, DisplayHeight));
    }
    constexpr int RowBytes = DisplayWidth / 8;
    std::vector<uint8_t> pixels(std::size_t(RowBytes * DisplayHeight));
    for (int y = 0; y < DisplayHeight; ++y) {
        const uchar *line = mono.constScanLine(y);
        for (int i = 0; i < RowBytes; ++i)
            pixels[std::size_t(y * RowBytes + i)] = uint8_t(~line[i]);
    }
    return pixels;
}

QImage displayImageFromBytes(const QByteArray &bytes, const QString &name) {
    // A bitmap file goes through the very decoder that sends it.
    if (bytes.startsWith("BM")) {
        std::string error;
        const auto pixels = termlib::bitmap::displayPixelsFromBmp(
            {reinterpret_cast<const uint8_t *>(bytes.constData()), std::size_t(bytes.size())},
            error);
        if (pixels)
            return displayImageFromPixels(*pixels);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw util::Error(decodeError(name, reader.errorString()));
    const auto pixels = termlib::bitmap::displayPixelsFromLuminance(
        luminanceOf(picture), picture.width(), picture.height());
    if (!pixels)
        throw util::Error(decodeError(name, QStringLiteral("imagem vazia")));
    return displayImageFromPixels(*pixels);
}

bool LoadDisplayImage(QImage &bitmap, const QString &path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // The size is checked before reading, so a file over the library's limit is never loaded into
    // memory.
    if (info.size() > qint64(termlib::bitmap::kMaxFileSize))
        throw util::Error(decodeError(path, QStringLiteral("arquivo grande demais")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw util::Error(decodeError(path, file.errorString()));
    bitmap = displayImageFromBytes(file.readAll(), path);
    return true;
}

void saveDisplayImage(const QImage &display, const QString &path) {
    // displayPixels first brings any image into display form, so a non-mono picture is saved as
    // the terminal would see it.
    const std::vector<uint8_t> bmp = termlib::bitmap::bmpFromDisplayPixels(displayPixels(display));
    util::writeFileAtomically(
        path, QByteArray(reinterpret_cast<const char *>(bmp.data()), qsizetype(bmp.size())));
}

} // namespace admin
