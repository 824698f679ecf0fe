/*
 * Turns RIFF wave bytes into a PcmSound and back. Reading walks the chunk list from byte 12, keeps
 * the latest format chunk, and returns as soon as it meets a data chunk, so the format must come
 * first. Writing emits a fixed 44-byte header followed by the samples. Failures surface as
 * ToolError with the path in front.
 */
#include "tools/WavFile.h"

#include <cstring>

#include "platform/Files.h"
#include "tools/ToolCommand.h"

namespace orv::tool {
namespace {

// Assembles the value byte by byte, low byte first, so neither host byte order nor the alignment
// of `at` matters.
uint16_t read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
uint32_t read32(const uint8_t* at) {
    return static_cast<uint32_t>(read16(at)) | (static_cast<uint32_t>(read16(at + 2)) << 16);
}
void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value));
    put16(out, static_cast<uint16_t>(value >> 16));
}
// Copies exactly four characters, so the literal's terminating zero stays out of the file.
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;

struct FormatChunk {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// The caller must already have checked that `size` bytes are readable at `at`. Bytes 8 to 13, the
// byte rate and block align, are skipped; parseWav works out the frame size from the channel count
// instead.
FormatChunk parseFormat(const uint8_t* at, uint32_t size, const std::string& path) {
    if (size < 16) throw ToolError(path + ": wave format chunk is too short");
    FormatChunk format{read16(at), read16(at + 2), read32(at + 4), read16(at + 14)};
    // The extensible form names its real format in the first two bytes of a GUID.
    if (format.tag == FormatExtensible && size >= 26) format.tag = read16(at + 24);
    return format;
}

}  // namespace

PcmSound parseWav(std::span<const uint8_t> bytes, const std::string& path) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw ToolError(path + ": not a RIFF WAVE file");
    FormatChunk format;
    bool haveFormat = false;
    size_t at = 12;
    while (bytes.size() - at >= 8) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = read32(chunk + 4);
        // The loop condition guarantees at least 8 bytes here, so the subtraction cannot wrap,
        // whereas adding `size` to an offset might.
        if (size > bytes.size() - at - 8) throw ToolError(path + ": wave chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = parseFormat(chunk + 8, size, path);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) throw ToolError(path + ": wave data comes before its format chunk");
            if (format.tag != FormatPcm || format.bits != 16 || (format.channels != 1 && format.channels != 2))
                throw ToolError(path + ": only 16-bit PCM wave files with 1 or 2 channels are supported (this one: format " +
                                std::to_string(format.tag) + ", " + std::to_string(format.bits) + " bits, " +
                                std::to_string(format.channels) + " channels)");
            if (format.rate == 0 || format.rate > 384000)
                throw ToolError(path + ": unusable sample rate " + std::to_string(format.rate));
            PcmSound sound;
            sound.channels = format.channels;
            sound.sampleRate = static_cast<int>(format.rate);
            const size_t frameBytes = 2u * format.channels;
            // Whole frames only: 10 data bytes in stereo give 10 / 4 = 2 frames, hence 4 samples,
            // and the last 2 bytes are dropped.
            sound.samples.resize(size / frameBytes * format.channels);
            std::memcpy(sound.samples.data(), chunk + 8, sound.byteLength());
            return sound;
        }
        // Chunks are padded to even length, and the pad byte is not counted in `size`. If a 3-byte
        // chunk ends a 23-byte file without its pad, `at` becomes 12 + 8 + 3 + 1 = 24; the check
        // below must stop there, or the unsigned subtraction in the loop condition would wrap.
        at += 8 + size + (size & 1);
        if (at > bytes.size()) break;
    }
    throw ToolError(path + (haveFormat ? ": wave file has no data chunk" : ": wave file has no format chunk"));
}

PcmSound readWav(const std::string& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) throw ToolError(path + ": cannot read the file");
    return parseWav(*bytes, path);
}

std::vector<uint8_t> serializeWav(const PcmSound& sound) {
    const auto dataBytes = static_cast<uint32_t>(sound.byteLength());
    const auto blockAlign = static_cast<uint16_t>(2 * sound.channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts everything after this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, FormatPcm);
    put16(out, static_cast<uint16_t>(sound.channels));
    put32(out, static_cast<uint32_t>(sound.sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
    put32(out, static_cast<uint32_t>(sound.sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    out.insert(out.end(), sound.bytes(), sound.bytes() + dataBytes);
    return out;
}

void writeWav(const std::string& path, const PcmSound& sound) {
    if (!writeFileAtomic(path, serializeWav(sound))) throw ToolError(path + ": cannot write the file");
}

}  // namespace orv::tool
