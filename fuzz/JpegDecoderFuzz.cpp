// The JPEG decoder on arbitrary bytes: every fault must come back as a result, never
// end the process or touch memory outside the target.
#include <cstddef>
#include <cstdint>

#include "graphics/Image.h"
#include "graphics/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orv::Image target;
    orv::decodeJpeg(data, size, target);
    return 0;
}
