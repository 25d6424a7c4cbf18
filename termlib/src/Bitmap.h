#pragma once
// Bitmap files and the terminals' display picture: decodes uncompressed BMP
// files (1, 4, 8, 16, 24 and 32 bits per pixel), scales them to the 128 x 64
// display with one bit per pixel, and writes such a picture back as a
// one-bit BMP file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace termlib::bitmap {

inline constexpr std::size_t kMaxFileSize = 64u << 20;

// The display picture: 64 rows of 16 bytes from the top row down; in each
// byte the most significant bit is the leftmost pixel; 1 is a dark pixel.
using DisplayPixels = std::vector<uint8_t>;

// Scales a BMP file's picture to the display. Empty with a reason in error
// when the bytes are not a BMP file this decoder reads.
std::optional<DisplayPixels> displayPixelsFromBmp(std::span<const uint8_t> file,
                                                  std::string &error);

// The luminance (0 black to 255 white) of a colour, as every conversion to
// the display weighs it.
int luminance(int r, int g, int b);

// Scales a picture given as luminance values, row by row from the top, to
// the display by the same rule as a BMP file. Empty when `luma` is smaller
// than width x height or a side is not positive.
std::optional<DisplayPixels> displayPixelsFromLuminance(std::span<const uint8_t> luma, int width,
                                                        int height);

// Reads the file (at most kMaxFileSize bytes) and does the same.
std::optional<DisplayPixels> displayPixelsFromFile(const std::string &path, std::string &error);

// A one-bit 128 x 64 BMP file holding the display picture.
std::vector<uint8_t> bmpFromDisplayPixels(std::span<const uint8_t> pixels);

} // namespace termlib::bitmap
