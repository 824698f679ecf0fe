/*
 * Turns a compressed voice held in memory into one block of 16-bit samples. The vorbisfile library
 * pulls its input through four callbacks over a cursor on the caller's bytes. decodeOggVoice opens
 * the stream, checks its format and length before allocating, decodes into a zero-filled buffer
 * and cuts the silent end off. The cursor must outlive the decoder, since closing the decoder
 * calls back into it.
 */
#include "sound/OggVoice.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orv {
namespace {

// Anything longer than an hour of 48 kHz stereo is a damaged length field, and
// allocating for it would only fail later.
constexpr int64_t MaxVoicePcmBytes = int64_t{48000} * 4 * 3600;

// The position may lie past the end after a seek; reads there return nothing.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    int64_t position = 0;
};

// Follows fread: only whole items are copied and counted, and 0 means the end. The size check also
// keeps the division below from dividing by zero.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto& stream = *static_cast<MemoryStream*>(source);
    if (size == 0 || stream.position >= static_cast<int64_t>(stream.bytes.size())) return 0;
    const size_t left = stream.bytes.size() - static_cast<size_t>(stream.position);
    const size_t items = std::min(count, left / size);
    std::memcpy(out, stream.bytes.data() + stream.position, items * size);
    stream.position += static_cast<int64_t>(items * size);
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int origin) {
    auto& stream = *static_cast<MemoryStream*>(source);
    int64_t base = 0;
    if (origin == SEEK_CUR) base = stream.position;
    else if (origin == SEEK_END) base = static_cast<int64_t>(stream.bytes.size());
    else if (origin != SEEK_SET) return -1;
    const int64_t target = base + offset;
    if (target < 0) return -1;
    stream.position = target;
    return 0;
}

// The bytes belong to the caller, so there is nothing to free.
int closeMemory(void*) { return 0; }

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Reads 16-bit little-endian samples into `pcm` until the decoder has no more.
void readAllSamples(OggVorbis_File& file, std::span<uint8_t> pcm) {
    size_t filled = 0;
    int section = 0;
    while (filled < pcm.size()) {
        // ov_read takes an int length, so each request is capped at 65536 bytes; it may return
        // fewer, hence the loop.
        const int ask = static_cast<int>(std::min<size_t>(pcm.size() - filled, 1 << 16));
        const long got = ov_read(&file, reinterpret_cast<char*>(pcm.data() + filled), ask, 0, 2, 1, &section);
        // Zero is the end and a negative value an error; either way the rest of the buffer keeps
        // its zeros.
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
}

}  // namespace

size_t oggVoicePlayLength(std::span<const uint8_t> pcm) {
    size_t length = pcm.size();
    if (length <= OggVoiceTrimThreshold) return length;
    const size_t half = pcm.size() / 2;
    // Testing against half + 4 before each cut keeps the result at half or more: 40000 zero bytes
    // shrink to 20000 and stop.
    while (length >= half + 4 && pcm[length - 1] == 0 && pcm[length - 2] == 0 && pcm[length - 3] == 0 &&
           pcm[length - 4] == 0)
        length -= 4;
    return length;
}

std::optional<PcmSound> decodeOggVoice(std::span<const uint8_t> bytes, std::string* error) {
    MemoryStream stream{bytes, 0};
    const ov_callbacks callbacks{readMemory, seekMemory, closeMemory, tellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        fail(error, "not an Ogg Vorbis stream the decoder accepts");
        return std::nullopt;
    }
    // ov_clear runs on every path from here, also when the stream turns out unusable.
    struct Closer {
        OggVorbis_File& file;
        ~Closer() { ov_clear(&file); }
    } closer{file};

    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    if (!info || frames < 0) {
        fail(error, "Ogg Vorbis stream without a readable length");
        return std::nullopt;
    }
    if (info->channels != 1 && info->channels != 2) {
        fail(error, "Ogg Vorbis stream has " + std::to_string(info->channels) + " channels, not 1 or 2");
        return std::nullopt;
    }
    // Dividing the limit instead of multiplying the frame count avoids overflow; stereo may have
    // up to 172800000 frames.
    if (info->rate <= 0 || frames > MaxVoicePcmBytes / (2 * info->channels)) {
        fail(error, "Ogg Vorbis stream claims an implausible length or rate");
        return std::nullopt;
    }

    PcmSound sound;
    sound.channels = info->channels;
    sound.sampleRate = static_cast<int>(info->rate);
    sound.samples.assign(static_cast<size_t>(frames) * static_cast<size_t>(info->channels), 0);
    std::span<uint8_t> pcm(reinterpret_cast<uint8_t*>(sound.samples.data()), sound.byteLength());
    readAllSamples(file, pcm);
    // The length is worked out before the resize, while the view still covers the whole buffer.
    sound.samples.resize(oggVoicePlayLength(pcm) / sizeof(int16_t));
    return sound;
}

}  // namespace orv
