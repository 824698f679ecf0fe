// Music-codec data read one second at a time, for the music stream's ring of blocks
// and for rendering a track offline. Where the sample data ends, decoding goes on from
// the loop start with the decoder values stored for it, so a track loops seamlessly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "sound/WadyDecoder.h"
#include "sound/WadyFormat.h"

namespace orv {

// Where the compressed bytes come from: the music archive file or the stream of a
// running animation. Positions are absolute within that file or stream.
class MusicByteSource {
public:
    virtual ~MusicByteSource() = default;
    // Reads up to out.size() bytes at `position`; returns how many were read (fewer
    // at the end of the file or stream).
    virtual size_t readAt(int64_t position, std::span<uint8_t> out) = 0;
};

// An open file, not owned; it must stay open while the reader uses it.
class FileMusicSource : public MusicByteSource {
public:
    explicit FileMusicSource(InputFile& file) : file_(file) {}
    size_t readAt(int64_t position, std::span<uint8_t> out) override;

private:
    InputFile& file_;
};

// Bytes in memory, not owned.
class MemoryMusicSource : public MusicByteSource {
public:
    explicit MemoryMusicSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t readAt(int64_t position, std::span<uint8_t> out) override;

private:
    std::span<const uint8_t> bytes_;
};

class WadyMusicReader {
public:
    // Reads the header at `headerPosition` of `source` (kept by reference until the next
    // open) and positions the reader at the start of the sample data with both decoder
    // values 0. `entrySize` is the entry's byte count when known (-1 otherwise); sample
    // data said to run past it is refused. Fails, with `error` set, for a wrong
    // signature, a channel count other than 1 or 2, an unplayable format block, no sample
    // data, or a loop start outside the data. Allocates the reader's staging buffer; the
    // blocks decoded afterwards allocate nothing.
    bool open(MusicByteSource& source, int64_t headerPosition, int64_t entrySize, std::string* error = nullptr);

    const WadyHeader& header() const { return header_; }
    // The playback format of the decoded blocks (the header's format block).
    const WadyPcmFormat& format() const { return header_.format; }
    int channels() const { return channels_; }
    uint32_t sampleRate() const { return header_.sampleRate; }
    // One second of decoded sound: rate x 2 x channels bytes, half as many samples.
    size_t blockBytes() const { return blockSamples() * sizeof(int16_t); }
    size_t blockSamples() const { return static_cast<size_t>(header_.sampleRate) * channels_; }

    // Decodes the next second into `out`, which must hold blockSamples() samples.
    // Bytes the source cannot deliver decode as zero bytes (the value holds).
    void decodeBlock(std::span<int16_t> out);

    int64_t readPosition() const { return readPosition_; }
    const MusicDecoderState& decoderState() const { return state_; }

private:
    MusicByteSource* source_ = nullptr;
    WadyHeader header_;
    int channels_ = 1;
    int64_t dataEnd_ = 0;
    int64_t loopStart_ = 0;
    int64_t readPosition_ = 0;
    MusicDecoderState state_;
    std::vector<uint8_t> staging_;
};

}  // namespace orv
