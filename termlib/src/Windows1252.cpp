/*
 * Converts between windows-1252 bytes and UTF-8. Bytes 0x00–0x7F and 0xA0–0xFF equal their code
 * points, and 0x80–0x9F go through kHigh. Because every code point produced stays below 0x10000,
 * appendUtf8 needs at most three bytes.
 */
#include "Windows1252.h"

#include <array>
#include <cstdint>

namespace termlib::text {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where windows-1252 defines none.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A reverse search over kHigh turns the code point at index i back into byte 0x80 + i. A code
// point not in the table, including U+FFFD, becomes '?'.
char fromCodePoint(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string utf8FromWindows1252(const std::string &text) {
    std::string out;
    for (const unsigned char b : text) {
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0)
            c = kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

std::string windows1252FromUtf8(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte decides how many continuation bytes follow. Stray continuation bytes
        // (0x80–0xBF) give -1, so each becomes one '?'.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        // A sequence cut off by the end of the text writes '?' and moves on by one byte.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out += '?';
            ++i;
            continue;
        }
        // Example: "é" is C3 A9. extra is 1, so c = 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 =
        // 0xE9, which is written as the single byte 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) |
                (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out += fromCodePoint(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace termlib::text
