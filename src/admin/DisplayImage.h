#pragma once
// The terminals' display picture as the window keeps it: 128 x 64 pixels,
// one bit per pixel, black on white (colour 0 black, colour 1 white). A
// picture file becomes a display picture by the terminal library's own
// conversion, so a preview shows exactly the pixels a terminal receives.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace admin {

inline constexpr int DisplayWidth = 128;
inline constexpr int DisplayHeight = 64;

// MakeMonochrome: the picture becomes one bit per pixel, black on white.
void MakeMonochrome(QImage &bitmap);

// ClearDisplayImage: a white 128 x 64 one-bit picture.
void ClearDisplayImage(QImage &bitmap);

// LoadDisplayImage: the picture file at `path` stretched over the display
// and made one-bit. No regular file there: the bitmap stays as it is and the
// result is false. A file that does not decode as a picture raises
// util::Error and leaves the bitmap as it is.
bool LoadDisplayImage(QImage &bitmap, const QString &path);

// The display picture of a picture file's bytes (BMP, PNG, JPEG and the other
// formats Qt reads); raises util::Error naming `name` when they do not decode.
QImage displayImageFromBytes(const QByteArray &bytes, const QString &name);

// The display bits as the terminal library sends them: 64 rows of 16 bytes
// from the top, the leftmost pixel in the high bit, 1 for a dark pixel.
std::vector<uint8_t> displayPixels(const QImage &display);
QImage displayImageFromPixels(const std::vector<uint8_t> &pixels);

// Writes the display picture as a one-bit BMP file, whole or not at all;
// raises util::Error naming the failure.
void saveDisplayImage(const QImage &display, const QString &path);

} // namespace admin
