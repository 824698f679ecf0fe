// A whole decoded sound, ready for a one-shot platform buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

// Platform buffers take 16-bit little-endian PCM; keeping samples as native int16
// lets a decoded sound be copied into one without conversion.
static_assert(std::endian::native == std::endian::little, "PCM is handed on as little-endian bytes");

struct PcmSound {
    int channels = 1;      // 1 or 2
    int sampleRate = 0;    // frames per second
    std::vector<int16_t> samples;  // interleaved left, right when stereo

    size_t byteLength() const { return samples.size() * sizeof(int16_t); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(samples.data()); }
};

}  // namespace orv
