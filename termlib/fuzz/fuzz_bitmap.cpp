// Fuzz target of the BMP decoder: any bytes either decode to a whole display
// picture or are refused with a reason.

#include "Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string error;
    const auto pixels = termlib::bitmap::displayPixelsFromBmp(std::span(data, size), error);
    if (pixels ? pixels->size() != 1024 : error.empty())
        __builtin_trap();
    return 0;
}
