// The delta stage 32 bytes at a time with AVX2, compiled for that target only inside
// this file and chosen at run time when the processor has it.
#include <immintrin.h>

#include "graphics/DeltaKernels.h"

#define ORV_AVX2 __attribute__((target("avx2")))

namespace orv {

namespace {

// Both 16-byte halves are summed within themselves at once, off the chain that carries
// results from block to block; along that chain each half costs one shuffle, which
// spreads the last three results of the half before over its channels, and one add.
ORV_AVX2 void undoDeltaAvx2(uint8_t* pixels, size_t length) {
    const __m128i spread = _mm_setr_epi8(13, 14, 15, 13, 14, 15, 13, 14, 15, 13, 14, 15, 13, 14, 15, 13);
    __m128i previous = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        v = _mm256_add_epi8(v, _mm256_slli_si256(v, 3));
        v = _mm256_add_epi8(v, _mm256_slli_si256(v, 6));
        v = _mm256_add_epi8(v, _mm256_slli_si256(v, 12));
        __m128i low = _mm_add_epi8(_mm256_castsi256_si128(v), _mm_shuffle_epi8(previous, spread));
        __m128i high = _mm_add_epi8(_mm256_extracti128_si256(v, 1), _mm_shuffle_epi8(low, spread));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 16), high);
        previous = high;
    }
    undoDeltaTail(pixels, i, length);
}

}  // namespace

const DeltaKernels* avx2DeltaKernels() {
    static const DeltaKernels kernels{"avx2", undoDeltaAvx2};
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
}

const DeltaKernels& activeDeltaKernels() {
    static const DeltaKernels& chosen = avx2DeltaKernels() ? *avx2DeltaKernels() : sse2DeltaKernels();
    return chosen;
}

}  // namespace orv
