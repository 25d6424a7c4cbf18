/*
 * Builds BMP files byte for byte from a BmpLayout: the 14-byte file header, a 12- or 40-byte info
 * header, a palette for 8 bits or fewer, then rows padded to 4 bytes, stored bottom-up unless
 * topDown. quadrantDisplay builds the expected 128 x 64 one-bit display picture, and both use
 * quadrantDark, so every fixture and the expected picture show the same pixels.
 */
#pragma once
// BMP files of every layout the library reads, all showing the same picture:
// dark where exactly one of "left half" and "top half" holds, so the 128 x 64
// display picture of any of them is known.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <vector>

namespace testing_support {

struct BmpLayout {
    int width = 128;
    int height = 64;
    int bitsPerPixel = 24;
    bool topDown = false;
    bool darkIndexZero = false; // palette: index 0 dark instead of light
    bool coreHeader = false;    // the 12-byte header of the oldest files
    uint32_t compression = 0;
};

// E.g. at 128 x 64, (10, 40) is in the left half but not the top, so it is dark.
inline bool quadrantDark(int x, int y, int w, int h) {
    return (x < w / 2) != (y < h / 2);
}

inline QByteArray makeBmp(const BmpLayout &l) {
    const int bpp = l.bitsPerPixel;
    // Only 1, 4 and 8 bits carry a palette of 1 << bpp entries.
    const int colours = bpp <= 8 ? (1 << bpp) : 0;
    const int headerSize = l.coreHeader ? 12 : 40;
    const int entry = l.coreHeader ? 3 : 4;
    // Row bits rounded up to 32: 128 pixels at 24 bpp give 384 bytes, 3 pixels at 1 bpp give 4.
    const int stride = ((l.width * bpp + 31) / 32) * 4;
    const int offset = 14 + headerSize + colours * entry;
    QByteArray f(offset + stride * l.height, '\0');
    auto *d = reinterpret_cast<uchar *>(f.data());
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian<quint32>(f.size(), d + 2);
    qToLittleEndian<quint32>(offset, d + 10);
    qToLittleEndian<quint32>(headerSize, d + 14);
    if (l.coreHeader) {
        qToLittleEndian<quint16>(l.width, d + 18);
        qToLittleEndian<quint16>(l.height, d + 20);
        qToLittleEndian<quint16>(1, d + 22);
        qToLittleEndian<quint16>(bpp, d + 24);
    } else {
        qToLittleEndian<qint32>(l.width, d + 18);
        // A negative height marks rows stored top-down.
        qToLittleEndian<qint32>(l.topDown ? -l.height : l.height, d + 22);
        qToLittleEndian<quint16>(1, d + 26);
        qToLittleEndian<quint16>(bpp, d + 28);
        qToLittleEndian<quint32>(l.compression, d + 30);
    }
    // The dark entry is the last one unless darkIndexZero; the light one sits at the other end.
    const int darkIndex = l.darkIndexZero ? 0 : colours - 1;
    for (int i = 0; i < colours; ++i) {
        const uchar v = i == darkIndex ? 0 : 255;
        for (int c = 0; c < 3; ++c)
            d[14 + headerSize + i * entry + c] = v;
    }
    for (int y = 0; y < l.height; ++y) {
        // Bottom-up files store the top picture row last.
        const int row = l.topDown ? y : l.height - 1 - y;
        uchar *p = d + offset + row * stride;
        for (int x = 0; x < l.width; ++x) {
            const bool dark = quadrantDark(x, y, l.width, l.height);
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const int index = dark ? darkIndex : (l.darkIndexZero ? colours - 1 : 0);
                const int bit = x * bpp;
                // Packs indices from the high bits; at 4 bpp x = 1 starts at bit 4 and shifts by 8
                // - 4 - 4 = 0. The buffer starts zeroed, so OR is enough.
                p[bit / 8] |= static_cast<uchar>(index << (8 - bpp - bit % 8));
                break;
            }
            case 16:
                // 0x7FFF sets all three five-bit channels, white.
                qToLittleEndian<quint16>(dark ? 0 : 0x7FFF, p + x * 2);
                break;
            case 24:
                for (int c = 0; c < 3; ++c)
                    p[x * 3 + c] = dark ? 0 : 255;
                break;
            default:
                // 32 bpp, and any other depth, writes four bytes per pixel.
                qToLittleEndian<quint32>(dark ? 0 : 0x00FFFFFF, p + x * 4);
                break;
            }
        }
    }
    return f;
}

// The display picture every fixture turns into.
inline std::vector<uint8_t> quadrantDisplay() {
    std::vector<uint8_t> pixels(1024, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            if (quadrantDark(x, y, 128, 64))
                pixels[static_cast<std::size_t>(y * 16 + x / 8)] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
    return pixels;
}

} // namespace testing_support
