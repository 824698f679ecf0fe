// The plain and the SSE2 delta stage.
#include "graphics/DeltaKernels.h"

#include <emmintrin.h>

namespace orv {

namespace {

void undoDeltaScalar(uint8_t* pixels, size_t length) {
    // Three running sums, one per channel, kept in registers.
    uint8_t blue = 0, green = 0, red = 0;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        pixels[i] = blue = uint8_t(blue + pixels[i]);
        pixels[i + 1] = green = uint8_t(green + pixels[i + 1]);
        pixels[i + 2] = red = uint8_t(red + pixels[i + 2]);
    }
    if (i < length) pixels[i] = uint8_t(blue + pixels[i]);
    if (i + 1 < length) pixels[i + 1] = uint8_t(green + pixels[i + 1]);
}

// Within a block of 16, adding the block shifted by 3, then by 6, then by 12 bytes gives
// every byte the sum of all bytes of its channel before it in the block. The last three
// results of the block before, placed at its first three bytes beforehand, are carried
// along the same way.
void undoDeltaSse2(uint8_t* pixels, size_t length) {
    __m128i previous = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        __m128i v = _mm_add_epi8(_mm_loadu_si128(at), _mm_srli_si128(previous, 13));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 3));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 6));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 12));
        _mm_storeu_si128(at, v);
        previous = v;
    }
    undoDeltaTail(pixels, i, length);
}

}  // namespace

const DeltaKernels& scalarDeltaKernels() {
    static const DeltaKernels kernels{"scalar", undoDeltaScalar};
    return kernels;
}

const DeltaKernels& sse2DeltaKernels() {
    static const DeltaKernels kernels{"sse2", undoDeltaSse2};
    return kernels;
}

}  // namespace orv
