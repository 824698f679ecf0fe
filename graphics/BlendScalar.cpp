// The reference kernels: one byte at a time, exactly as the formulas read.
#include "graphics/BlendKernels.h"

namespace orv {

namespace {

void blendLevel(const uint8_t* a, const uint8_t* b, size_t byteCount, int level, uint8_t* out) {
    // The weights sum to 256, so equal inputs come back unchanged. With a = 100, b = 200 and level
    // 64 the result is (12,800 + 19,200) >> 8 = 125.
    const unsigned weightB = unsigned(level), weightA = 256u - unsigned(level);
    for (size_t i = 0; i < byteCount; ++i) out[i] = uint8_t((b[i] * weightB + a[i] * weightA) >> 8);
}

void maskBlendBytes(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t byteCount, uint8_t* out) {
    for (size_t i = 0; i < byteCount; ++i) {
        unsigned m = mask[i];
        // The weights sum to 255 but the shift divides by 256, so even a full mask gives slightly
        // less than b: 200 becomes 199.
        out[i] = uint8_t((a[i] * (255u - m) + b[i] * m) >> 8);
    }
}

void maskBlendGroups(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t groupCount, uint8_t* out) {
    for (size_t group = 0; group < groupCount; ++group) {
        size_t at = group * BlendGroupBytes;
        bool clear = true;
        // The whole group is examined before anything is written, because one nonzero mask byte
        // sends all 8 bytes through the formula.
        for (size_t i = 0; i < BlendGroupBytes; ++i) clear = clear && mask[at + i] == 0;
        if (clear) {
            for (size_t i = 0; i < BlendGroupBytes; ++i) out[at + i] = a[at + i];
        } else {
            maskBlendBytes(a + at, b + at, mask + at, BlendGroupBytes, out + at);
        }
    }
}

void scale(const uint8_t* source, size_t byteCount, int level, uint8_t* out) {
    // The fraction is dropped, not rounded: 201 at level 128 gives 25,728 >> 8 = 100.
    for (size_t i = 0; i < byteCount; ++i) out[i] = uint8_t((source[i] * unsigned(level)) >> 8);
}

}  // namespace

const BlendKernels& scalarBlendKernels() {
    static const BlendKernels kernels{"scalar", blendLevel, maskBlendGroups, maskBlendBytes, scale};
    return kernels;
}

}  // namespace orv
