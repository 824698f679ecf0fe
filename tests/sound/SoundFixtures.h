// Small sounds made by code for the sound and tool tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "sound/PcmSound.h"
#include "sound/WadyFormat.h"

namespace orv::test {

// Writes the low `bytes` bytes of `value`, lowest first: 0x1234 with 2 gives 34 12. `bytes` must
// not exceed 4, because a 32-bit value cannot be shifted by 32.
inline void appendLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One effect channel record: 4 unread bytes, code count, initial value, codes.
inline std::vector<uint8_t> effectRecord(int32_t codeCount, int16_t initial, const std::vector<uint8_t>& codes) {
    // The count is written as given and not compared with `codes`, so a test can claim 10 codes
    // and supply two. A record is 10 bytes plus its codes.
    std::vector<uint8_t> record;
    appendLe(record, 0xDEADBEEF, 4);
    appendLe(record, static_cast<uint32_t>(codeCount), 4);
    appendLe(record, static_cast<uint16_t>(initial), 2);
    record.insert(record.end(), codes.begin(), codes.end());
    return record;
}

// `decodedSamples` counts the samples of all channels together: 6 in stereo gives 12 decoded bytes
// and 3 frames. The channel count and rate go both into the header's own fields and into its
// format block.
inline WadyHeader wadyHeader(int channels, int32_t decodedSamples, uint32_t rate = 22050) {
    WadyHeader header;
    header.channels = static_cast<uint16_t>(channels);
    header.sampleRate = rate;
    header.decodedLength = decodedSamples * 2;
    header.frameCount = decodedSamples / channels;
    header.format = makeWadyPcmFormat(channels, rate);
    return header;
}

// The data length is set here from `data`, so a value the caller put in the header is lost. Tests
// that need a wrong length patch the finished bytes.
inline std::vector<uint8_t> wadyEntry(WadyHeader header, const std::vector<uint8_t>& data) {
    header.dataLength = static_cast<int32_t>(data.size());
    auto head = serializeWadyHeader(header);
    std::vector<uint8_t> entry(head.begin(), head.end());
    entry.insert(entry.end(), data.begin(), data.end());
    return entry;
}

inline std::vector<uint8_t> monoEffect(int32_t decodedSamples, const std::vector<uint8_t>& record) {
    return wadyEntry(wadyHeader(1, decodedSamples), record);
}

// Stereo effect data: L, the left record at 52, the right one at 56 + L.
inline std::vector<uint8_t> stereoEffectData(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right,
                                             uint32_t leftSpan, size_t gap = 0) {
    // `leftSpan` is stored unchecked so that tests can pass a false one. The true value is the
    // left record's size - 4 + gap: an 11-byte record and a gap of 7 give 14, and the right record
    // then starts at 56 + 14 = 70 in the entry.
    std::vector<uint8_t> data;
    appendLe(data, leftSpan, 4);
    data.insert(data.end(), left.begin(), left.end());
    data.insert(data.end(), gap, 0xEE);
    data.insert(data.end(), right.begin(), right.end());
    return data;
}

// A sum of sines with a slow swell, loud enough to use most of the 16-bit range.
inline PcmSound testTone(int channels, int rate, size_t frames, double amplitude = 20000.0) {
    PcmSound sound;
    sound.channels = channels;
    sound.sampleRate = rate;
    sound.samples.resize(frames * channels);
    const double pi = 3.141592653589793;
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double t = static_cast<double>(f) / rate;
            // The swell runs from 0.2 to 1.0 and the sine weights add up to 1, so a sample never
            // exceeds `amplitude`. The second channel has 330 Hz where the first has 220, which
            // makes swapped channels show.
            const double swell = 0.6 + 0.4 * std::sin(2 * pi * 0.7 * t);
            const double value = amplitude * swell *
                                 (0.7 * std::sin(2 * pi * (220.0 + 110.0 * c) * t) + 0.3 * std::sin(2 * pi * 1375.0 * t));
            sound.samples[f * channels + c] = static_cast<int16_t>(std::lround(value));
        }
    return sound;
}

// Compares the range from `from` up to but not including `to`, cut to the shorter vector. A
// difference in length goes unnoticed, so callers must check sizes themselves.
inline int maxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t from = 0,
                         size_t to = SIZE_MAX) {
    int worst = 0;
    for (size_t i = from; i < std::min({a.size(), b.size(), to}); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

inline bool haveOggenc() { return std::system("command -v oggenc >/dev/null 2>&1") == 0; }

}  // namespace orv::test
