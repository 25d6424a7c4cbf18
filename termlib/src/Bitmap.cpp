/*
 * Turns picture data into the display's packed one-bit format and back. parse reads a BMP's
 * headers into a Source, which then reads the luminance of any pixel straight from the file's
 * bytes. scaleToDisplay averages boxes of that source, or of a plain luminance array, to the
 * display size and turns each box into a dark or light bit. displayPixelsFromFile reads a whole
 * file before parsing it, and bmpFromDisplayPixels writes display bits out as a two-colour BMP.
 */
#include "Bitmap.h"
#include "Protocol.h"

#include <array>
#include <bit>
#include <cstdio>
#include <memory>

namespace termlib::bitmap {

namespace {

constexpr int kWidth = protocol::kDisplayWidth;
constexpr int kHeight = protocol::kDisplayHeight;
// These limits cap each side at 32768 and the whole picture at 2^26 pixels, which bounds the
// scaling loops; the product is taken in int64_t so it cannot overflow.
constexpr int64_t kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// There is no bounds check here; parse checks each length before the bytes are read.
uint32_t le16(std::span<const uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

// The top byte is widened first so that the shift by 24 stays in unsigned arithmetic.
uint32_t le32(std::span<const uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// One colour channel described by a bit mask of a 16- or 32-bit pixel.
struct Channel {
    uint32_t mask = 0;
    // shift is the position of the mask's lowest set bit and max is the field's largest value:
    // mask 0x7C00 gives shift 10 and max 31.
    int shift = 0;
    uint32_t max = 0;

    explicit Channel(uint32_t m = 0)
        : mask(m) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    // Scales the field to 0..255: a field of 31 with max 31 gives 255, and 16 gives 131. A channel
    // with no mask returns absent, so a missing alpha reads as opaque 255.
    int value(uint32_t pixel, int absent) const {
        if (max == 0)
            return absent;
        return static_cast<int>(((pixel & mask) >> shift) * 255u / max);
    }
};

// Random access to the luminance of a decoded BMP's pixels, straight from
// the file's bytes.
class Source {
public:
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    // pixelOffset is where the first stored row starts, and stride is the number of bytes per
    // stored row, padded to a multiple of four.
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;
    // Holds one luminance per palette entry, indexed by the pixel's bits; it may have fewer
    // entries than the pixel size allows.
    std::vector<uint8_t> paletteLuminance;
    Channel red, green, blue, alpha;
    std::span<const uint8_t> file;

    // Rows are stored bottom-up unless topDown is set, so row y of a bottom-up picture is stored
    // row height-1-y.
    int at(int x, int y) const {
        const int row = topDown ? y : height - 1 - y;
        const std::size_t base = pixelOffset + static_cast<std::size_t>(row) * stride;
        switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8: {
            // Packed pixels start at the byte's high bits: with 4 bits, x 3 is bit 12, which is
            // the low half of byte 1 (shift 0). An index past the palette reads as black.
            const std::size_t bit = static_cast<std::size_t>(x) * bitsPerPixel;
            const uint8_t byte = file[base + bit / 8];
            const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
            const std::size_t index = (byte >> shift) & ((1u << bitsPerPixel) - 1);
            return index < paletteLuminance.size() ? paletteLuminance[index] : 0;
        }
        // 16- and 32-bit pixels go through their channel masks; 24-bit pixels are stored in the
        // order blue, green, red.
        case 16:
            return masked(le16(file, base + static_cast<std::size_t>(x) * 2));
        case 24: {
            const std::size_t p = base + static_cast<std::size_t>(x) * 3;
            return luminance(file[p + 2], file[p + 1], file[p]);
        }
        default:
            return masked(le32(file, base + static_cast<std::size_t>(x) * 4));
        }
    }

private:
    // Colour channels without a mask count as 0, and the alpha is 255 when there is no alpha mask,
    // so such pixels come out unchanged.
    int masked(uint32_t pixel) const {
        const int lum = luminance(red.value(pixel, 0), green.value(pixel, 0), blue.value(pixel, 0));
        const int a = alpha.value(pixel, 255);
        // A transparent pixel shows the white of the display behind it.
        return (lum * a + 255 * (255 - a)) / 255;
    }
};

bool fail(std::string &error, const char *why) {
    error = why;
    return false;
}

// Fills s from a BMP's headers and checks that every byte at() can read lies inside file. On any
// failure it sets error and returns false, leaving s partly filled.
bool parse(std::span<const uint8_t> file, Source &s, std::string &error) {
    // The first 26 bytes hold the 14-byte file header and the 12-byte smallest info header.
    if (file.size() < 26 || file[0] != 'B' || file[1] != 'M')
        return fail(error, "not a BMP file");
    const std::size_t pixelOffset = le32(file, 10);
    const std::size_t headerSize = le32(file, 14);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint32_t compression = 0;
    uint32_t colours = 0;
    std::size_t paletteEntry = 4;
    // A 12-byte header has 16-bit unsigned sizes and 3-byte palette entries. Longer headers, from
    // 40 up to 1024 bytes and fully present, have signed 32-bit sizes, a compression code and a
    // colour count.
    if (headerSize == 12) {
        width = le16(file, 18);
        height = le16(file, 20);
        planes = le16(file, 22);
        s.bitsPerPixel = static_cast<int>(le16(file, 24));
        paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= 1024 && file.size() >= 14 + headerSize) {
        width = static_cast<int32_t>(le32(file, 18));
        height = static_cast<int32_t>(le32(file, 22));
        planes = le16(file, 26);
        s.bitsPerPixel = static_cast<int>(le16(file, 28));
        compression = le32(file, 30);
        colours = le32(file, 46);
    } else {
        return fail(error, "unknown BMP header");
    }
    if (planes != 1)
        return fail(error, "BMP planes must be 1");
    // A negative height marks rows that are stored top row first.
    s.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        return fail(error, "BMP size out of range");
    s.width = static_cast<int>(width);
    s.height = static_cast<int>(height);

    const int bpp = s.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail(error, "BMP bits per pixel not supported");
    constexpr uint32_t kRgb = 0;
    constexpr uint32_t kBitFields = 3;
    constexpr uint32_t kAlphaBitFields = 6;
    const bool fields = compression == kBitFields || compression == kAlphaBitFields;
    // Only uncompressed data is read, or channel masks on 16- and 32-bit pixels.
    if (compression != kRgb && !(fields && (bpp == 16 || bpp == 32)))
        return fail(error, "compressed BMP not supported");

    std::size_t afterHeader = 14 + headerSize;
    if (fields) {
        // Masks live inside a long header, or follow a 40-byte one.
        std::size_t at = 54;
        const std::size_t count = compression == kAlphaBitFields ? 4 : 3;
        if (headerSize == 40)
            afterHeader += count * 4;
        // A header of 56 bytes or more holds all four masks, up to byte 70; otherwise three or
        // four masks must follow at byte 54.
        const std::size_t need = headerSize >= 56 ? 70 : at + count * 4;
        if (file.size() < need)
            return fail(error, "BMP colour masks missing");
        s.red = Channel(le32(file, at));
        s.green = Channel(le32(file, at + 4));
        s.blue = Channel(le32(file, at + 8));
        if (count == 4 || headerSize >= 56)
            s.alpha = Channel(le32(file, at + 12));
    } else if (bpp == 16) {
        // Without masks, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8; the top byte is
        // ignored because alpha keeps no mask.
        s.red = Channel(0x7C00);
        s.green = Channel(0x03E0);
        s.blue = Channel(0x001F);
    } else if (bpp == 32) {
        s.red = Channel(0x00FF0000);
        s.green = Channel(0x0000FF00);
        s.blue = Channel(0x000000FF);
    }

    if (bpp <= 8) {
        const std::size_t maxColours = std::size_t{1} << bpp;
        // A colour count of 0 means the full 2^bpp entries, for example 256 at 8 bits.
        const std::size_t n = colours == 0 ? maxColours : colours;
        if (n > maxColours)
            return fail(error, "BMP palette too large");
        if (afterHeader + n * paletteEntry > file.size())
            return fail(error, "BMP palette truncated");
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = afterHeader + i * paletteEntry;
            s.paletteLuminance.push_back(
                static_cast<uint8_t>(luminance(file[p + 2], file[p + 1], file[p])));
        }
    }

    // Rows are padded to whole 32-bit words: 10 pixels at 24 bits need 30 bytes and take 32.
    s.stride = ((static_cast<std::size_t>(s.width) * bpp + 31) / 32) * 4;
    s.pixelOffset = pixelOffset;
    // Dividing the bytes after pixelOffset by the stride, instead of multiplying height by stride,
    // checks that every row fits without overflow; the stride is never 0 because width is at least
    // 1.
    if (pixelOffset < 26 || pixelOffset > file.size() ||
        (file.size() - pixelOffset) / s.stride < static_cast<std::size_t>(s.height))
        return fail(error, "BMP pixel data truncated");
    s.file = file;
    return true;
}

} // namespace

namespace {

// Each display pixel averages the box of source pixels it covers; a smaller
// source repeats its pixels. A box darker than half is a dark pixel.
template <typename Luminance>
DisplayPixels scaleToDisplay(int width, int height, const Luminance &at) {
    // One bit per display pixel, kWidth/8 bytes per row, with the leftmost pixel in the high bit;
    // a set bit is a dark pixel.
    DisplayPixels out(kWidth * kHeight / 8, 0);
    for (int ty = 0; ty < kHeight; ++ty) {
        const int y0 = static_cast<int>(int64_t{ty} * height / kHeight);
        // When the source is shorter than the display, the range can come out empty, so it is
        // widened to one row: a source half as tall as the display gives rows 0, 0, 1, 1 for ty 0
        // to 3.
        const int y1 = std::max(static_cast<int>(int64_t{ty + 1} * height / kHeight), y0 + 1);
        for (int tx = 0; tx < kWidth; ++tx) {
            const int x0 = static_cast<int>(int64_t{tx} * width / kWidth);
            const int x1 = std::max(static_cast<int>(int64_t{tx + 1} * width / kWidth), x0 + 1);
            int64_t sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    sum += at(x, y);
            const int64_t count = int64_t{y1 - y0} * (x1 - x0);
            // A pixel is dark when the mean is below 128, compared as sums to stay in integers:
            // four pixels summing 500 are under 512 and give a dark bit.
            if (sum < 128 * count)
                out[static_cast<std::size_t>(ty * (kWidth / 8) + tx / 8)] |=
                    static_cast<uint8_t>(0x80 >> (tx % 8));
        }
    }
    return out;
}

} // namespace

// The weights are 0.299, 0.587 and 0.114 in thousandths; white (255, 255, 255) gives exactly 255,
// so results stay within 0..255.
int luminance(int r, int g, int b) {
    return (299 * r + 587 * g + 114 * b) / 1000;
}

std::optional<DisplayPixels> displayPixelsFromBmp(std::span<const uint8_t> file,
                                                  std::string &error) {
    Source s;
    if (!parse(file, s, error))
        return std::nullopt;
    // s.at reads straight from file, which stays alive here because the scaling finishes before
    // this returns.
    return scaleToDisplay(s.width, s.height, [&s](int x, int y) { return s.at(x, y); });
}

std::optional<DisplayPixels> displayPixelsFromLuminance(std::span<const uint8_t> luma, int width,
                                                        int height) {
    // luma is row-major with width bytes per row; any bytes beyond width times height are ignored.
    if (width < 1 || height < 1 || luma.size() < static_cast<std::size_t>(width) * height)
        return std::nullopt;
    return scaleToDisplay(width, height, [&](int x, int y) {
        return luma[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    });
}

std::optional<DisplayPixels> displayPixelsFromFile(const std::string &path, std::string &error) {
    // The unique_ptr closes the file on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> f(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
    if (!f) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 65536> chunk;
    std::size_t n = 0;
    // Reads in 64 KiB pieces and stops as soon as the total would pass kMaxFileSize, so an
    // oversized file is refused before all of it is held.
    while ((n = std::fread(chunk.data(), 1, chunk.size(), f.get())) > 0) {
        if (bytes.size() + n > kMaxFileSize) {
            error = path + " is too large for a picture";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // fread returning 0 ends the loop both at end of file and on an error; ferror tells the two
    // apart.
    if (std::ferror(f.get())) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto pixels = displayPixelsFromBmp(bytes, error);
    // Parse errors are prefixed with the path so the message names the file.
    if (!pixels)
        error = path + ": " + error;
    return pixels;
}

std::vector<uint8_t> bmpFromDisplayPixels(std::span<const uint8_t> pixels) {
    constexpr std::size_t kRowBytes = kWidth / 8;
    // The pixel data starts after 62 bytes: the 14-byte file header, the 40-byte info header and
    // two 4-byte palette entries.
    constexpr std::size_t kOffset = 14 + 40 + 8;
    constexpr std::size_t kSize = kOffset + kRowBytes * kHeight;
    std::vector<uint8_t> out(kSize, 0);
    const auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, kSize);
    put32(10, kOffset);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    out[26] = 1; // planes
    out[28] = 1; // bits per pixel
    // Size of the pixel data: one row of kRowBytes for each display row.
    put32(34, kRowBytes * kHeight);
    put32(38, 2835); // 72 dpi
    put32(42, 2835);
    // The number of palette colours used: two.
    put32(46, 2);
    // Palette: index 0 white, index 1 black, so the display bits copy as they are.
    put32(54, 0x00FFFFFF);
    put32(58, 0x00000000);
    // BMP rows run bottom-up, so display row y goes to file row kHeight-1-y; a pixels span shorter
    // than the display leaves the remaining bytes 0, which is white.
    for (int y = 0; y < kHeight; ++y) {
        const std::size_t from = static_cast<std::size_t>(y) * kRowBytes;
        const std::size_t to = kOffset + static_cast<std::size_t>(kHeight - 1 - y) * kRowBytes;
        for (std::size_t i = 0; i < kRowBytes && from + i < pixels.size(); ++i)
            out[to + i] = pixels[from + i];
    }
    return out;
}

} // namespace termlib::bitmap
