// The delta stage of packed pictures as byte loops: one plain version and vector
// versions picked at run time, as the blends are. The plain version is the reference:
// every other version gives the same bytes for the same input, which the tests check on
// random data.
//
// Each undoes, in place, the differences of the three channels: byte i becomes
// (byte i + result at i - 3) mod 256, the three first bytes keeping their values.
// Since the sums are taken mod 256, any grouping of the additions gives the same bytes,
// which is what lets the vector versions sum a whole block at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

struct DeltaKernels {
    const char* name;
    void (*undoDelta)(uint8_t* pixels, size_t length);
};

const DeltaKernels& scalarDeltaKernels();
const DeltaKernels& sse2DeltaKernels();
// Null when this processor lacks AVX2.
const DeltaKernels* avx2DeltaKernels();
// The fastest version this processor runs; chosen once.
const DeltaKernels& activeDeltaKernels();

// Finishes from `from` on with the plain loop, the bytes before it already undone.
inline void undoDeltaTail(uint8_t* pixels, size_t from, size_t length) {
    for (size_t i = from < 3 ? 3 : from; i < length; ++i) pixels[i] = uint8_t(pixels[i] + pixels[i - 3]);
}

}  // namespace orv
