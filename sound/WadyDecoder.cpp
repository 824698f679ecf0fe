/*
 * Expands both codecs into 16-bit samples. The whole-sound decoders share startSound for the
 * header checks, bound the claimed length by what the data could yield, and only then allocate a
 * zeroed buffer, so samples that no code fills stay silent. Effects decode one record per channel,
 * each writing its own interleaved slots; the music codec goes frame by frame through a state the
 * caller keeps. The single-step functions hold the arithmetic, which wraps at 16 bits instead of
 * clamping.
 */
#include "sound/WadyDecoder.h"

#include <algorithm>
#include <vector>

namespace orv {
namespace {

// Built byte by byte, so the address needs no alignment. The result can be negative, which callers
// have to allow for.
int32_t readInt32(const uint8_t* at) {
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
                                (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24));
}

bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Output samples of one channel: the k-th goes to first + k * stride, and whatever
// would land past the end is dropped.
struct ChannelWriter {
    // For stereo the left channel starts at 0 and the right at 1, both with stride 2, so the two
    // passes interleave without touching each other's samples.
    std::span<int16_t> out;
    size_t next;
    size_t stride;
    bool full() const { return next >= out.size(); }
    void put(int16_t sample) {
        if (next < out.size()) out[next] = sample;
        next += stride;
    }
};

// Record layout: 4 unread bytes, the code count N, the initial value, N codes.
constexpr size_t RecordHeaderSize = 10;

bool decodeEffectRecord(std::span<const uint8_t> entry, size_t recordOffset, ChannelWriter writer,
                        std::string* error) {
    // The offset is compared first because the unsigned subtraction would wrap for an offset past
    // the end.
    if (recordOffset > entry.size() || entry.size() - recordOffset < RecordHeaderSize)
        return fail(error, "channel record at offset " + std::to_string(recordOffset) + " runs past the entry");
    const uint8_t* record = entry.data() + recordOffset;
    const int64_t codeCount = readInt32(record + 4);
    int16_t running = static_cast<int16_t>(record[8] | (record[9] << 8));
    // The initial value is itself the first sample, so codes add to a count of one.
    writer.put(running);

    const uint8_t* end = entry.data() + entry.size();
    const uint8_t* at = record + RecordHeaderSize;
    // With 1000 codes the reset comes before code 700. A record of fewer than 300 codes gives a
    // negative index and is never reset.
    const int64_t resetAt = codeCount - WadyEffectResetCodes;
    int16_t run[256];
    // Stopping when the output is full means later codes are neither read nor checked against the
    // entry's end.
    for (int64_t i = 0; i < codeCount && !writer.full(); ++i) {
        if (i == resetAt) running = 0;
        if (at >= end) return fail(error, "code count runs past the entry");
        const uint8_t first = *at;
        // The low bit tells the code sizes apart: odd is one byte, even is the first of two.
        if (first & 1) {
            running = applyEffectByte(running, first);
            writer.put(running);
            at += 1;
            continue;
        }
        if (end - at < 2) return fail(error, "code count runs past the entry");
        const EffectRun code = effectRunOf(static_cast<uint16_t>(first | (at[1] << 8)));
        interpolateEffectRun(running, code.target, code.length, run);
        for (int k = 0; k < code.length; ++k) writer.put(run[k]);
        // Continue from the exact target, not from the last sample written, which float rounding
        // may have left slightly off.
        running = code.target;
        at += 2;
    }
    return true;
}

// The most samples a channel record of `dataBytes` code bytes can produce: the initial
// value and the longest run per byte.
int64_t maxEffectSamples(size_t dataBytes, int channels) {
    // Deliberately generous, as a run really takes two bytes: 100 bytes of mono allow 1 + 256 *
    // 100 = 25601 samples.
    return static_cast<int64_t>(channels) * (1 + int64_t{WadyRunLengths.back()} * static_cast<int64_t>(dataBytes));
}

std::optional<PcmSound> startSound(std::span<const uint8_t> entry, WadyHeader& header, std::string* error) {
    auto parsed = parseWadyHeader(entry, error);
    if (!parsed) return std::nullopt;
    header = *parsed;
    if (std::string why = checkPlayableFormat(header.format); !why.empty()) {
        fail(error, why);
        return std::nullopt;
    }
    if (header.decodedLength < 0) {
        fail(error, "negative decoded length");
        return std::nullopt;
    }
    PcmSound sound;
    sound.channels = header.format.channels;
    sound.sampleRate = static_cast<int>(header.format.sampleRate);
    return sound;
}

}  // namespace

// The upper seven bits choose the rule. Code 129 gives v = 64 and level 0; code 255 gives 63 *
// 1024 = 64512, which wraps to -1024. Below 64 it is a delta: code 3 adds 4 and code 67 subtracts
// 4.
int16_t applyEffectByte(int16_t running, uint8_t code) {
    const int v = code >> 1;
    if (v >= 64) return static_cast<int16_t>(static_cast<uint16_t>((v - 64) * 1024));
    return static_cast<int16_t>(static_cast<uint16_t>(running + WadyEffectDeltas[v]));
}

// Bits 1 to 3 pick the length and the upper twelve bits are the target, so targets are multiples
// of 16. The word 0x1236 means 6 samples ending at 0x1230.
EffectRun effectRunOf(uint16_t word) {
    return {WadyRunLengths[(word >> 1) & 7], static_cast<int16_t>(word & 0xFFF0)};
}

// `out` must have room for `length` samples. The start value is not written again: 0 to 16 over 4
// gives 4, 8, 12, 16.
void interpolateEffectRun(int16_t from, int16_t to, int length, int16_t* out) {
    forEachEffectRunSample(from, to, length, [&](int16_t sample) {
        *out++ = sample;
        return true;
    });
}

// Levels wrap into the negative half from code 192 on: 191 gives 32256, 192 gives -32768. Smaller
// codes are scaled steps: with scale 3, code 5 adds 30 and code 69 subtracts 30.
int16_t applyMusicByte(int16_t value, uint8_t code, uint8_t scale) {
    if (code >= 128) return static_cast<int16_t>(static_cast<uint16_t>((code - 128) * 512));
    return static_cast<int16_t>(static_cast<uint16_t>(value + scale * WadyMusicSteps[code]));
}

size_t decodeMusicPiece(std::span<const uint8_t> data, size_t frames, bool stereo, uint8_t scale,
                        MusicDecoderState& state, std::span<int16_t> out) {
    const size_t channels = stereo ? 2 : 1;
    // Clamping to whole frames on both sides keeps the loops free of bounds checks; an odd last
    // stereo byte stays unread.
    frames = std::min({frames, data.size() / channels, out.size() / channels});
    const uint8_t* in = data.data();
    int16_t* to = out.data();
    if (stereo) {
        for (size_t f = 0; f < frames; ++f) {
            state.left = applyMusicByte(state.left, *in++, scale);
            *to++ = state.left;
            state.right = applyMusicByte(state.right, *in++, scale);
            *to++ = state.right;
        }
    } else {
        for (size_t f = 0; f < frames; ++f) {
            state.left = applyMusicByte(state.left, *in++, scale);
            *to++ = state.left;
        }
    }
    // To go on, a caller passes the same state and data starting this many frames further, at one
    // byte per channel.
    return frames;
}

std::optional<PcmSound> decodeEffect(std::span<const uint8_t> entry, std::string* error) {
    WadyHeader header;
    auto sound = startSound(entry, header, error);
    if (!sound) return std::nullopt;
    const bool stereo = header.effectStereo();
    const size_t dataBytes = entry.size() - WadyHeaderSize;
    // Checked before allocating, so a damaged length cannot ask for a huge buffer. The length is
    // in bytes, hence the halving.
    if (header.decodedLength / 2 > maxEffectSamples(dataBytes, stereo ? 2 : 1)) {
        fail(error, "decoded length " + std::to_string(header.decodedLength) + " is more than the data can fill");
        return std::nullopt;
    }
    sound->samples.assign(static_cast<size_t>(header.decodedLength) / 2, 0);
    std::span<int16_t> out(sound->samples);
    if (!stereo) {
        if (!decodeEffectRecord(entry, WadyHeaderSize, {out, 0, 1}, error)) return std::nullopt;
        return sound;
    }
    if (dataBytes < 4) {
        fail(error, "stereo record length runs past the entry");
        return std::nullopt;
    }
    // The right record sits at 56 + L whatever the left record's own code count says.
    const int64_t leftSpan = readInt32(entry.data() + WadyHeaderSize);
    // L counts from byte 56, four bytes into the left record at 52, so L = 1000 puts the right
    // record at 1056.
    const int64_t rightOffset = 56 + leftSpan;
    if (leftSpan < 0 || rightOffset > static_cast<int64_t>(entry.size())) {
        fail(error, "right channel record offset " + std::to_string(rightOffset) + " lies outside the entry");
        return std::nullopt;
    }
    if (!decodeEffectRecord(entry, 52, {out, 0, 2}, error)) return std::nullopt;
    if (!decodeEffectRecord(entry, static_cast<size_t>(rightOffset), {out, 1, 2}, error)) return std::nullopt;
    return sound;
}

std::optional<PcmSound> decodeAnimationSound(std::span<const uint8_t> entry, std::string* error) {
    WadyHeader header;
    auto sound = startSound(entry, header, error);
    if (!sound) return std::nullopt;
    const size_t dataBytes = entry.size() - WadyHeaderSize;
    const size_t channels = header.musicStereo() ? 2 : 1;
    // The sign is tested before the cast to unsigned. Passing this check also keeps the
    // single-byte read at the end inside the data.
    if (header.frameCount < 0 || static_cast<uint64_t>(header.frameCount) * channels > dataBytes) {
        fail(error, "frame count " + std::to_string(header.frameCount) + " runs past the entry");
        return std::nullopt;
    }
    // Each code byte yields one two-byte sample, so the output can be at most twice the data.
    if (static_cast<uint64_t>(header.decodedLength) > 2 * static_cast<uint64_t>(dataBytes)) {
        fail(error, "decoded length " + std::to_string(header.decodedLength) + " is more than the data can fill");
        return std::nullopt;
    }
    sound->samples.assign(static_cast<size_t>(header.decodedLength) / 2, 0);
    // Frames past the decoded length are dropped: decode what fits, then the last
    // partial frame's leading samples, so the output is filled as far as it goes.
    MusicDecoderState state;
    std::span<const uint8_t> data = entry.subspan(WadyHeaderSize);
    const size_t frames = static_cast<size_t>(header.frameCount);
    const size_t decoded = decodeMusicPiece(data, frames, channels == 2, header.scale, state, sound->samples);
    // With 5 stereo samples, two frames decode and the fifth sample is the left half of frame 2,
    // taken from data[4] and continuing from state.left.
    if (decoded < frames && channels == 2 && sound->samples.size() % 2 == 1)
        sound->samples.back() = applyMusicByte(state.left, data[decoded * 2], header.scale);
    return sound;
}

}  // namespace orv
