// Encoders for the two "WADY" codecs. Both simulate the decoder step by step and pick
// each code against the value the decoder will really hold, so rounding never drifts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/PcmSound.h"

namespace orv::tool {

// Largest difference from the source a run may leave on any sample it covers; where
// interpolation cannot stay this close, single codes are written instead.
constexpr int EffectRunTolerance = 24;

// The entry bytes of `sound` in the effect codec. Throws ToolError naming `sourceName`
// when the sound is too long for the header's 32-bit lengths.
std::vector<uint8_t> encodeEffect(const PcmSound& sound, const std::string& sourceName);

// The entry bytes of `sound` in the music codec; the stream goes on from frame
// `loopStartFrame` when the data ends. The delta scale is chosen to fit the sound.
// Throws ToolError naming `sourceName` for an empty sound, a loop start at or past the
// end, or a sound too long for the header.
std::vector<uint8_t> encodeMusic(const PcmSound& sound, int64_t loopStartFrame, const std::string& sourceName);

// The music encoder with a given delta scale (1..255), for callers that pick their own.
std::vector<uint8_t> encodeMusicWithScale(const PcmSound& sound, int64_t loopStartFrame, uint8_t scale,
                                          const std::string& sourceName);

}  // namespace orv::tool
