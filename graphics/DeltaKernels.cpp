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
// every byte the sum of all bytes of its channel before it in the block.
inline __m128i sumsInBlock(__m128i v) {
    v = _mm_add_epi8(v, _mm_slli_si128(v, 3));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 6));
    return _mm_add_epi8(v, _mm_slli_si128(v, 12));
}

// The last three results of `block` repeated over 16 bytes, which is what every byte of
// the block after it adds for its channel.
inline __m128i carryAfter(__m128i block) {
    __m128i t = _mm_srli_si128(block, 13);
    t = _mm_or_si128(t, _mm_slli_si128(t, 3));
    t = _mm_or_si128(t, _mm_slli_si128(t, 6));
    return _mm_or_si128(t, _mm_slli_si128(t, 12));
}

// 48 bytes (three blocks, after which the channels line up again) at a time: the blocks
// are summed among themselves first, apart from the chain that carries results from one
// 48 bytes to the next, so that the chain is a third as long as it would be block by
// block. The carry for the second and third block is the first's turned by one and by
// two channels.
void undoDeltaSse2(uint8_t* pixels, size_t length) {
    auto load = [pixels](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at)); };
    auto store = [pixels](size_t at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + at), v); };
    __m128i last = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 48 <= length; i += 48) {
        const __m128i a = sumsInBlock(load(i));
        const __m128i b = _mm_add_epi8(sumsInBlock(load(i + 16)), carryAfter(a));
        const __m128i c = _mm_add_epi8(sumsInBlock(load(i + 32)), carryAfter(b));
        const __m128i carry = carryAfter(last);
        store(i, _mm_add_epi8(a, carry));
        store(i + 16, _mm_add_epi8(b, _mm_or_si128(_mm_srli_si128(carry, 1), _mm_slli_si128(carry, 14))));
        last = _mm_add_epi8(c, _mm_or_si128(_mm_srli_si128(carry, 2), _mm_slli_si128(carry, 13)));
        store(i + 32, last);
    }
    for (; i + 16 <= length; i += 16) {
        last = _mm_add_epi8(sumsInBlock(load(i)), carryAfter(last));
        store(i, last);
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
