// The byte loops under the blend routines, in one plain version and in vector versions
// picked at run time. The plain version is the reference: every other version must give
// the same bytes for the same input, which the tests check on random data.
//
// Every kernel may be given out == a (or out == b) to work in place; partly overlapping
// ranges are not allowed. No kernel allocates.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// Bytes of one mask group: a group whose mask bytes are all 0 keeps the target exactly.
constexpr size_t BlendGroupBytes = 8;

struct BlendKernels {
    const char* name;
    // out = (b × level + a × (256 − level)) >> 8 per byte; level in 0..256.
    void (*blendLevel)(const uint8_t* a, const uint8_t* b, size_t byteCount, int level, uint8_t* out);
    // out = (a × (255 − m) + b × m) >> 8 per byte over groupCount groups of 8 bytes,
    // except that a group whose 8 mask bytes are all 0 copies a exactly.
    void (*maskBlendGroups)(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t groupCount,
                            uint8_t* out);
    // out = (a × (255 − m) + b × m) >> 8 per byte, with no group rule.
    void (*maskBlendBytes)(const uint8_t* a, const uint8_t* b, const uint8_t* mask, size_t byteCount,
                           uint8_t* out);
    // out = (source × level) >> 8 per byte; level in 0..256.
    void (*scale)(const uint8_t* source, size_t byteCount, int level, uint8_t* out);
};

const BlendKernels& scalarBlendKernels();
const BlendKernels& sse2BlendKernels();
// Null when this processor lacks AVX2.
const BlendKernels* avx2BlendKernels();
// The fastest version this processor runs; chosen once.
const BlendKernels& activeBlendKernels();

}  // namespace orv
