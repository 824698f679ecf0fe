// Ogg Vorbis voices, decoded whole from an archive entry's bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sound/PcmSound.h"

namespace orv {

// Voices longer than this many bytes of PCM lose their silent tail.
constexpr size_t OggVoiceTrimThreshold = 30000;

// Decodes the whole stream to 16-bit interleaved PCM at the stream's own channel count
// and rate, then drops trailing all-zero 4-byte words (only when the PCM is over
// 30000 bytes, and never below half its length), which is what the voice channel
// plays. Fails, with `error` set, when the decoder rejects the data, the stream has
// other than 1 or 2 channels, or it claims an implausible length. `bytes` is only read
// during the call.
std::optional<PcmSound> decodeOggVoice(std::span<const uint8_t> bytes, std::string* error = nullptr);

// The number of leading PCM bytes of `pcm` that play, by the trim rule above.
size_t oggVoicePlayLength(std::span<const uint8_t> pcm);

}  // namespace orv
