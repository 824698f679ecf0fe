// The kernels 32 bytes (four groups) at a time with AVX2, compiled for that target only
// inside this file and chosen at run time when the processor has it.
#include <immintrin.h>

#include "graphics/BlendKernels.h"
#include "graphics/BlendSimd.h"

// The attribute enables AVX2 for one function at a time, so the ordinary functions at the end of
// the file can run on a processor without it.
#define ORV_AVX2 __attribute__((target("avx2")))

namespace orv {

namespace {

using namespace simd;

// Unaligned loads and stores are needed because rows start at arbitrary pixel offsets, such as
// left × 3 bytes.
ORV_AVX2 inline __m256i load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
ORV_AVX2 inline void store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The unpacks and the pack work within each 128-bit lane, so the bytes come back in order.
ORV_AVX2 inline __m256i weighted32(__m256i a, __m256i b, __m256i weightA, __m256i weightB) {
    // Interleaving with zero widens each byte to 16 bits. With weights summing to 256 the largest
    // sum is 255 × 256 = 65,280, which fits only as an unsigned value, so the shift below must be
    // the logical one. After it no value exceeds 255 and the pack clips nothing.
    const __m256i zero = _mm256_setzero_si256();
    __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), weightA),
                                   _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), weightB));
    __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), weightA),
                                    _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), weightB));
    return _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
}

ORV_AVX2 inline __m256i masked32(__m256i a, __m256i b, __m256i mask) {
    // For m in 0..255, m XOR 255 equals 255 - m (100 gives 155), which saves a subtraction from a
    // constant. The two weights sum to 255, so a sum reaches at most 65,025.
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    __m256i maskLow = _mm256_unpacklo_epi8(mask, zero), maskHigh = _mm256_unpackhi_epi8(mask, zero);
    __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_xor_si256(maskLow, full)),
                                   _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), maskLow));
    __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_xor_si256(maskHigh, full)),
                                    _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), maskHigh));
    return _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
}

ORV_AVX2 void blendLevel(const uint8_t* a, const uint8_t* b, size_t byteCount, int level, uint8_t* out) {
    // The level must already lie in 0..256, as the kernel table demands; outside it one weight
    // would go negative and wrap in the 16-bit products.
    const __m256i weightA = _mm256_set1_epi16(short(256 - level)), weightB = _mm256_set1_epi16(short(level));
    size_t i = 0;
    for (; i + 64 <= byteCount; i += 64) {
        // Both results are computed before either is stored, which still works in place because
        // each output byte depends only on the input bytes at its own position.
        __m256i first = weighted32(load32(a + i), load32(b + i), weightA, weightB);
        __m256i second = weighted32(load32(a + i + 32), load32(b + i + 32), weightA, weightB);
        store32(out + i, first);
        store32(out + i + 32, second);
    }
    // Fewer than 64 bytes remain, so each narrower width is needed at most once. For 100 bytes the
    // loop does 64, this step 32, and the last 4 go through the tail one by one.
    if (i + 32 <= byteCount) {
        store32(out + i, weighted32(load32(a + i), load32(b + i), weightA, weightB));
        i += 32;
    }
    // All 16 lanes hold the same weight, so the lower half of each register serves the 16-byte
    // helpers as it is.
    const __m128i weightA128 = _mm256_castsi256_si128(weightA), weightB128 = _mm256_castsi256_si128(weightB);
    if (i + 16 <= byteCount) {
        store16(out + i, weighted16(load16(a + i), load16(b + i), weightA128, weightB128));
        i += 16;
    }
    blendLevelTail(a, b, i, byteCount, weightA128, weightB128, level, out);
}

ORV_AVX2 void maskBlendGroups(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t groupCount,
                              uint8_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    size_t group = 0;
    for (; group + 4 <= groupCount; group += 4) {
        size_t at = group * 8;
        __m256i m = load32(mask + at);
        // The comparison sets one bit for each zero mask byte, so all 32 bits set means four clear
        // groups.
        unsigned clear = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(m, zero)));
        if (clear == 0xFFFFFFFFu) {
            // In place the target already holds a, so a clear stretch needs no store.
            if (out != a) store32(out + at, load32(a + at));
            continue;
        }
        __m256i va = load32(a + at);
        // The blend alone would not keep a under a zero mask, because 200 would come out as 199.
        // The 64-bit comparison below yields all ones only for a group whose 8 mask bytes are all
        // 0, and the select then takes a there; a lone zero byte in a mixed group stays blended.
        __m256i blended = masked32(va, load32(b + at), m);
        // Groups whose mask is all 0 take a as it is.
        store32(out + at, _mm256_blendv_epi8(blended, va, _mm256_cmpeq_epi64(m, zero)));
    }
    // At most three groups are left: a pair is done here and a single one by the tail, so 7 groups
    // split into 4, 2 and 1.
    if (group + 2 <= groupCount) {
        size_t at = group * 8;
        __m128i m = load16(mask + at);
        int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128()));
        store16(out + at, maskedPair(load16(a + at), load16(b + at), m, clear));
        group += 2;
    }
    maskGroupTail(a, b, mask, group, groupCount, out);
}

ORV_AVX2 void maskBlendBytes(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t byteCount,
                             uint8_t* out) {
    size_t i = 0;
    // There is no test for clear groups here, so even a fully zero mask goes through the formula.
    for (; i + 32 <= byteCount; i += 32) store32(out + i, masked32(load32(a + i), load32(b + i), load32(mask + i)));
    if (i + 16 <= byteCount) {
        store16(out + i, masked16(load16(a + i), load16(b + i), load16(mask + i)));
        i += 16;
    }
    maskBytesTail(a, b, mask, i, byteCount, out);
}

ORV_AVX2 void scale(const uint8_t* source, size_t byteCount, int level, uint8_t* out) {
    // Level 256 returns the source exactly: 255 × 256 = 65,280 still fits 16 unsigned bits and
    // shifts back to 255.
    const __m256i level256 = _mm256_set1_epi16(short(level)), zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 32 <= byteCount; i += 32) {
        __m256i v = load32(source + i);
        __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), level256), 8);
        __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), level256), 8);
        store32(out + i, _mm256_packus_epi16(low, high));
    }
    const __m128i level128 = _mm256_castsi256_si128(level256);
    if (i + 16 <= byteCount) {
        store16(out + i, scaled16(load16(source + i), level128));
        i += 16;
    }
    scaleTail(source, i, byteCount, level128, level, out);
}

}  // namespace

const BlendKernels* avx2BlendKernels() {
    // The initialisers follow the order of the members in BlendKernels. Two of them,
    // maskBlendGroups and maskBlendBytes, have the same signature, so swapping them would compile
    // and silently change the group rule.
    static const BlendKernels kernels{"avx2", blendLevel, maskBlendGroups, maskBlendBytes, scale};
    // The processor is asked once. Callers must test for null, since running these kernels without
    // AVX2 would stop the program with an illegal instruction.
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
}

const BlendKernels& activeBlendKernels() {
    // The choice is made on the first call and kept as a reference to a static table, so callers
    // may hold on to it. SSE2 is the fallback; the scalar kernels are never chosen here.
    static const BlendKernels& chosen = avx2BlendKernels() ? *avx2BlendKernels() : sse2BlendKernels();
    return chosen;
}

}  // namespace orv
