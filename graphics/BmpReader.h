// Reading plain BMP files (the panic picture beside the game's archives): uncompressed
// 24- and 32-bit pictures and 8-bit paletted ones, stored bottom-up or top-down.
// Anything else, and any file whose headers, palette or pixel rows do not add up, is
// refused with the reason; nothing is read outside the bytes given.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graphics/Image.h"

namespace orv {

struct BmpResult {
    bool ok = false;
    std::string fault;  // what is wrong with the file; empty when ok
    explicit operator bool() const { return ok; }
};

// Pictures above this many pixels are refused rather than allocated.
constexpr int64_t BmpMaxPixels = int64_t(16) << 20;

// Decodes the whole file into `picture` (24-bit, rows from the top, sized to the file's
// picture). On failure `picture` is left as it was. The alpha byte of a 32-bit picture
// is ignored.
BmpResult decodeBmp(std::span<const uint8_t> file, Image& picture);

}  // namespace orv
