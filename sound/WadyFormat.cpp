/*
 * Converts the 48-byte WADY header between raw little-endian bytes and a WadyHeader, and builds or
 * vets the PCM format block inside it. Parsing and serializing use the same offsets and between
 * them cover every byte, so a header that parses serializes back to identical bytes. Parsing
 * checks only length and signature; whether the values make sense is left to the caller, with
 * checkPlayableFormat judging the format block.
 */
#include "sound/WadyFormat.h"

#include <cstring>

namespace orv {
namespace {

uint16_t read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
// Each byte is widened to unsigned before its shift: as a plain int, a top byte of 0x80 or more
// shifted by 24 would land in the sign bit.
uint32_t read32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
void write16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}
void write32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool hasWadySignature(std::span<const uint8_t> bytes) {
    // The size test must come first, as memcmp would otherwise read past a shorter span.
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "WADY", 4) == 0;
}

std::optional<WadyHeader> parseWadyHeader(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<WadyHeader> {
        if (error) *error = why;
        return std::nullopt;
    };
    // This check covers all the fixed offsets read below, up to at + 47; bytes after the header
    // are ignored.
    if (bytes.size() < WadyHeaderSize) return fail("shorter than the 48-byte WADY header");
    if (!hasWadySignature(bytes)) return fail("no WADY signature");
    const uint8_t* at = bytes.data();
    WadyHeader header;
    header.reserved = at[4];
    header.scale = at[5];
    header.channels = read16(at + 6);
    header.sampleRate = read32(at + 8);
    // Signed fields are read as unsigned and then cast, so FF FF FF FF becomes -1. Negative
    // lengths therefore get through here.
    header.dataLength = static_cast<int32_t>(read32(at + 12));
    header.frameCount = static_cast<int32_t>(read32(at + 16));
    header.decodedLength = static_cast<int32_t>(read32(at + 20));
    header.loopStart = static_cast<int32_t>(read32(at + 24));
    header.loopLeft = static_cast<int16_t>(read16(at + 28));
    header.loopRight = static_cast<int16_t>(read16(at + 30));
    header.format.formatTag = read16(at + 32);
    header.format.channels = read16(at + 34);
    header.format.sampleRate = read32(at + 36);
    header.format.bytesPerSecond = read32(at + 40);
    header.format.blockAlign = read16(at + 44);
    header.format.bitsPerSample = read16(at + 46);
    return header;
}

std::array<uint8_t, WadyHeaderSize> serializeWadyHeader(const WadyHeader& header) {
    std::array<uint8_t, WadyHeaderSize> out{};
    std::memcpy(out.data(), "WADY", 4);
    out[4] = header.reserved;
    out[5] = header.scale;
    write16(&out[6], header.channels);
    write32(&out[8], header.sampleRate);
    write32(&out[12], static_cast<uint32_t>(header.dataLength));
    write32(&out[16], static_cast<uint32_t>(header.frameCount));
    write32(&out[20], static_cast<uint32_t>(header.decodedLength));
    write32(&out[24], static_cast<uint32_t>(header.loopStart));
    write16(&out[28], static_cast<uint16_t>(header.loopLeft));
    write16(&out[30], static_cast<uint16_t>(header.loopRight));
    write16(&out[32], header.format.formatTag);
    write16(&out[34], header.format.channels);
    write32(&out[36], header.format.sampleRate);
    write32(&out[40], header.format.bytesPerSecond);
    write16(&out[44], header.format.blockAlign);
    write16(&out[46], header.format.bitsPerSample);
    return out;
}

WadyPcmFormat makeWadyPcmFormat(int channels, uint32_t sampleRate) {
    WadyPcmFormat format;
    format.channels = static_cast<uint16_t>(channels);
    format.sampleRate = sampleRate;
    // Two bytes per 16-bit sample. The next line needs this value: stereo at 44100 gives an
    // alignment of 4 and 176400 bytes per second.
    format.blockAlign = static_cast<uint16_t>(channels * 2);
    format.bytesPerSecond = sampleRate * format.blockAlign;
    format.bitsPerSample = 16;
    return format;
}

std::string checkPlayableFormat(const WadyPcmFormat& format) {
    // Only the first problem found is returned, so an 8-bit block with three channels is reported
    // for its bits.
    if (format.bitsPerSample != 16)
        return "PCM format has " + std::to_string(format.bitsPerSample) + " bits per sample, not 16";
    if (format.channels != 1 && format.channels != 2)
        return "PCM format has " + std::to_string(format.channels) + " channels, not 1 or 2";
    if (format.sampleRate == 0 || format.sampleRate > WadyMaxSampleRate)
        return "PCM format has an unusable sample rate of " + std::to_string(format.sampleRate);
    return {};
}

}  // namespace orv
