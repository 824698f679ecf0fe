// The "WADY" container shared by the effect and the music codecs: a 48-byte header
// (little-endian) followed by the compressed samples. Nothing in the header says which
// codec the data uses; that follows from the archive an entry comes from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv {

constexpr size_t WadyHeaderSize = 48;

// The playback format block at header offset 32, laid out as a wave file's "fmt ".
struct WadyPcmFormat {
    uint16_t formatTag = 1;  // 1 = PCM
    uint16_t channels = 1;
    uint32_t sampleRate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 16;
};

struct WadyHeader {
    uint8_t reserved = 0;          // offset 4, never read
    uint8_t scale = 0;             // offset 5, music codec delta multiplier
    uint16_t channels = 1;         // offset 6, music codec: 1 = mono, anything else stereo
    uint32_t sampleRate = 0;       // offset 8, music stream block size in frames
    int32_t dataLength = 0;        // offset 12, bytes of sample data after the header
    int32_t frameCount = 0;        // offset 16
    int32_t decodedLength = 0;     // offset 20, bytes of 16-bit PCM a whole decode yields
    int32_t loopStart = 0;         // offset 24, byte offset into the sample data
    int16_t loopLeft = 0;          // offset 28, music decoder values at the loop start
    int16_t loopRight = 0;         // offset 30
    WadyPcmFormat format;          // offset 32

    // Stereo unless the count is exactly 1, as both decoders read it.
    bool musicStereo() const { return channels != 1; }
    bool effectStereo() const { return format.channels != 1; }
};

bool hasWadySignature(std::span<const uint8_t> bytes);

// Reads the header from the start of `bytes`. Fails (with `error` set) when fewer
// than 48 bytes are there or the signature is not "WADY".
std::optional<WadyHeader> parseWadyHeader(std::span<const uint8_t> bytes, std::string* error = nullptr);

std::array<uint8_t, WadyHeaderSize> serializeWadyHeader(const WadyHeader& header);

// A format block that fills bytes per second and block alignment from the rest.
WadyPcmFormat makeWadyPcmFormat(int channels, uint32_t sampleRate);

// Platform buffers only take 16-bit PCM with one or two channels at a sane rate; any
// other format block cannot play, so decoders refuse it up front. Returns an empty
// string when the format can play, else what is wrong with it.
std::string checkPlayableFormat(const WadyPcmFormat& format);

constexpr uint32_t WadyMaxSampleRate = 384000;

}  // namespace orv
