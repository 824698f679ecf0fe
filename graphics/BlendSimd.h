// 16-byte helpers shared by the SSE2 kernels and the tails of the AVX2 kernels. Forced
// inline so that inside an AVX2 function they are compiled with its encoding.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace orv::simd {

// Being static, the helpers get a separate copy in each source file, so code built for AVX2 cannot
// be linked into the SSE2 kernels.
#define ORV_SIMD_INLINE static inline __attribute__((always_inline))

// (a × weightA + b × weightB) >> 8 per byte; the weights sum to at most 256, so every
// 16-bit sum stays below 65 536.
ORV_SIMD_INLINE __m128i weighted16(__m128i a, __m128i b, __m128i weightA, __m128i weightB) {
    // Interleaving with zero widens the low and high 8 bytes to 16-bit lanes, and the pack at the
    // end joins them in the same order.
    const __m128i zero = _mm_setzero_si128();
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), weightA),
                                _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weightB));
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), weightA),
                                 _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), weightB));
    // The shift must be logical: sums from 32,768 up would count as negative in an arithmetic one,
    // and the pack would turn them into 0.
    return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
}

// (a × (255 − m) + b × m) >> 8 per byte.
ORV_SIMD_INLINE __m128i masked16(__m128i a, __m128i b, __m128i mask) {
    // XOR with 255 flips the low 8 bits, which for a mask byte is the same as 255 - m: 0 gives 255
    // and 200 gives 55.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i maskLow = _mm_unpacklo_epi8(mask, zero), maskHigh = _mm_unpackhi_epi8(mask, zero);
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_xor_si128(maskLow, full)),
                                _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), maskLow));
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_xor_si128(maskHigh, full)),
                                 _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), maskHigh));
    return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
}

// (source × level) >> 8 per byte.
ORV_SIMD_INLINE __m128i scaled16(__m128i source, __m128i level) {
    const __m128i zero = _mm_setzero_si128();
    // Each half is shifted straight after its multiplication, as there is no second product to add
    // first.
    __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(source, zero), level), 8);
    __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(source, zero), level), 8);
    return _mm_packus_epi16(low, high);
}

ORV_SIMD_INLINE __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
ORV_SIMD_INLINE void store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// The 8-byte load clears the upper half of the register and touches only 8 bytes of memory, so the
// tails never read past the end of a row.
ORV_SIMD_INLINE __m128i load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
// Only the low 8 bytes are written; whatever the 16-byte formulas computed in the upper half is
// dropped.
ORV_SIMD_INLINE void store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// The bits of movemask(mask == 0) for the low and high 8 bytes.
constexpr int LowGroupClear = 0x00FF;
constexpr int HighGroupClear = 0xFF00;

// Blends 16 bytes (two groups) with the group rule; `clearBits` is movemask(mask == 0).
ORV_SIMD_INLINE __m128i maskedPair(__m128i a, __m128i b, __m128i mask, int clearBits) {
    __m128i blended = masked16(a, b, mask);
    // Each half is compared with its full pattern, because a single nonzero mask byte leaves its
    // group blended. With clearBits 0x00FF the low group keeps a and the high group is blended;
    // with 0x007F both are blended.
    if ((clearBits & LowGroupClear) == LowGroupClear || (clearBits & HighGroupClear) == HighGroupClear) {
        // The intrinsic takes the high half first, hence the order of the two tests.
        __m128i keep = _mm_set_epi64x((clearBits & HighGroupClear) == HighGroupClear ? -1 : 0,
                                      (clearBits & LowGroupClear) == LowGroupClear ? -1 : 0);
        // SSE2 has no byte select, so it is built from bit operations: a where keep is all ones,
        // the blend where it is zero.
        blended = _mm_or_si128(_mm_and_si128(keep, a), _mm_andnot_si128(keep, blended));
    }
    return blended;
}

// The one-group and sub-group tails, common to both vector versions.
ORV_SIMD_INLINE void blendLevelTail(const uint8_t* a, const uint8_t* b, size_t i, size_t byteCount,
                                    __m128i weightA, __m128i weightB, int level, uint8_t* out) {
    // The vector loops leave fewer than 16 bytes, so one step of 8 is enough and at most 7 bytes
    // reach the loop. A caller that left more would still get correct bytes, only more slowly.
    if (i + 8 <= byteCount) {
        store8(out + i, weighted16(load8(a + i), load8(b + i), weightA, weightB));
        i += 8;
    }
    for (; i < byteCount; ++i) out[i] = uint8_t((b[i] * unsigned(level) + a[i] * (256u - unsigned(level))) >> 8);
}

ORV_SIMD_INLINE void maskBytesTail(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t i,
                                   size_t byteCount, uint8_t* out) {
    if (i + 8 <= byteCount) {
        store8(out + i, masked16(load8(a + i), load8(b + i), load8(mask + i)));
        i += 8;
    }
    // This must stay the same formula as the vector step, or the last bytes of a row would differ
    // visibly from their neighbours.
    for (; i < byteCount; ++i) out[i] = uint8_t((a[i] * (255u - mask[i]) + b[i] * unsigned(mask[i])) >> 8);
}

ORV_SIMD_INLINE void maskGroupTail(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t group,
                                   size_t groupCount, uint8_t* out) {
    for (; group < groupCount; ++group) {
        size_t at = group * 8;
        __m128i m = load8(mask + at);
        // The upper half of m is zero from the 8-byte load and would always count as clear, so
        // only the low 8 bits are kept.
        int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) & LowGroupClear;
        if (clear == LowGroupClear) {
            if (out != a) store8(out + at, load8(a + at));
        } else {
            // No select is needed as in maskedPair: a clear group has already taken the other
            // branch.
            store8(out + at, masked16(load8(a + at), load8(b + at), m));
        }
    }
}

ORV_SIMD_INLINE void scaleTail(const uint8_t* source, size_t i, size_t byteCount, __m128i level128, int level,
                               uint8_t* out) {
    if (i + 8 <= byteCount) {
        store8(out + i, scaled16(load8(source + i), level128));
        i += 8;
    }
    // The single bytes use the plain integer level, while the step above uses the same level
    // spread over 16-bit lanes; the two must agree.
    for (; i < byteCount; ++i) out[i] = uint8_t((source[i] * unsigned(level)) >> 8);
}

}  // namespace orv::simd
