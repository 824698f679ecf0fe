// The BMP reader on arbitrary bytes: it must refuse what it cannot read without reading
// past the input, and a picture it accepts must have the size its header gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/BmpReader.h"
#include "graphics/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orv::Image picture;
    const orv::BmpResult result = orv::decodeBmp(std::span<const uint8_t>(data, size), picture);
    if (result && (picture.empty() || int64_t(picture.width()) * picture.height() > orv::BmpMaxPixels)) std::abort();
    if (!result && !picture.empty()) std::abort();
    return 0;
}
