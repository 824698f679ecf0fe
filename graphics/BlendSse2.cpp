// The kernels 16 bytes (two groups) at a time with SSE2, which every x86-64 has.
#include "graphics/BlendKernels.h"
#include "graphics/BlendSimd.h"

namespace orv {

namespace {

using namespace simd;

void blendLevel(const uint8_t* a, const uint8_t* b, size_t byteCount, int level, uint8_t* out) {
    // With level in 0..256 both weights are nonnegative and fit a short, 256 included.
    const __m128i weightA = _mm_set1_epi16(short(256 - level)), weightB = _mm_set1_epi16(short(level));
    size_t i = 0;
    // Two registers are handled per round. Fewer than 32 bytes remain afterwards, so one step of
    // 16 and the tail finish the row: 60 bytes split into 32, 16, 8 and 4 single ones.
    for (; i + 32 <= byteCount; i += 32) {
        __m128i first = weighted16(load16(a + i), load16(b + i), weightA, weightB);
        __m128i second = weighted16(load16(a + i + 16), load16(b + i + 16), weightA, weightB);
        store16(out + i, first);
        store16(out + i + 16, second);
    }
    if (i + 16 <= byteCount) {
        store16(out + i, weighted16(load16(a + i), load16(b + i), weightA, weightB));
        i += 16;
    }
    blendLevelTail(a, b, i, byteCount, weightA, weightB, level, out);
}

void maskBlendGroups(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t groupCount, uint8_t* out) {
    size_t group = 0;
    for (; group + 2 <= groupCount; group += 2) {
        size_t at = group * 8;
        __m128i m = load16(mask + at);
        // One bit is set per zero mask byte: 0xFFFF means both groups are clear, and any other
        // value is passed on so that maskedPair can decide for each group.
        int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128()));
        if (clear == 0xFFFF) {
            // Transparent stretches are common in sprites; in place they cost no store.
            if (out != a) store16(out + at, load16(a + at));
            continue;
        }
        store16(out + at, maskedPair(load16(a + at), load16(b + at), m, clear));
    }
    // An odd group count leaves one group for the tail, which applies the same rule to it.
    maskGroupTail(a, b, mask, group, groupCount, out);
}

void maskBlendBytes(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t byteCount, uint8_t* out) {
    size_t i = 0;
    // Zero mask bytes get no special treatment here, which is what sets this kernel apart from
    // maskBlendGroups.
    for (; i + 16 <= byteCount; i += 16) store16(out + i, masked16(load16(a + i), load16(b + i), load16(mask + i)));
    maskBytesTail(a, b, mask, i, byteCount, out);
}

void scale(const uint8_t* source, size_t byteCount, int level, uint8_t* out) {
    const __m128i level128 = _mm_set1_epi16(short(level));
    size_t i = 0;
    // Any remainder below 16 bytes goes to the tail, so nothing past byteCount is read or written.
    for (; i + 16 <= byteCount; i += 16) store16(out + i, scaled16(load16(source + i), level128));
    scaleTail(source, i, byteCount, level128, level, out);
}

}  // namespace

const BlendKernels& sse2BlendKernels() {
    // The entries are positional and must keep the member order of BlendKernels.
    static const BlendKernels kernels{"sse2", blendLevel, maskBlendGroups, maskBlendBytes, scale};
    return kernels;
}

}  // namespace orv
