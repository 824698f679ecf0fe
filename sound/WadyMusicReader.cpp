/*
 * Streams music-codec data from a byte source in blocks of one second, looping without end. A
 * successful open checks the header, works out absolute positions for the data's end and the loop
 * start, and sizes the staging buffer; each decodeBlock then carries on from the stored position
 * and decoder values. Without an open source, decodeBlock yields silence.
 */
#include "sound/WadyMusicReader.h"

#include <algorithm>
#include <array>

namespace orv {

size_t FileMusicSource::readAt(int64_t position, std::span<uint8_t> out) {
    if (!file_.seek(position)) return 0;
    size_t total = 0;
    // A read may deliver less than asked, so it is repeated until the span is full or nothing more
    // comes.
    while (total < out.size()) {
        const size_t got = file_.read(out.data() + total, out.size() - total);
        if (got == 0) break;
        total += got;
    }
    return total;
}

size_t MemoryMusicSource::readAt(int64_t position, std::span<uint8_t> out) {
    // Negative positions are ruled out before the unsigned cast, and the bound keeps the
    // subtraction below from wrapping. With 10 bytes, position 8 and room for 4, 2 are copied.
    if (position < 0 || static_cast<uint64_t>(position) >= bytes_.size()) return 0;
    const size_t count = std::min(out.size(), bytes_.size() - static_cast<size_t>(position));
    std::copy_n(bytes_.begin() + position, count, out.begin());
    return count;
}

bool WadyMusicReader::open(MusicByteSource& source, int64_t headerPosition, int64_t entrySize,
                           std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        source_ = nullptr;
        return false;
    };
    std::array<uint8_t, WadyHeaderSize> bytes{};
    const size_t got = source.readAt(headerPosition, bytes);
    // Only the bytes really read are passed on, so a short read fails as a short header instead of
    // parsing zero padding.
    auto header = parseWadyHeader(std::span<const uint8_t>(bytes.data(), got), error);
    if (!header) return fail(error ? *error : std::string());
    if (header->channels != 1 && header->channels != 2)
        return fail("music channel count " + std::to_string(header->channels) + " is not 1 or 2");
    if (header->sampleRate == 0 || header->sampleRate > WadyMaxSampleRate)
        return fail("music block rate " + std::to_string(header->sampleRate) + " is unusable");
    if (std::string why = checkPlayableFormat(header->format); !why.empty()) return fail(why);
    if (header->dataLength <= 0) return fail("no music sample data");
    if (entrySize >= 0 && header->dataLength > entrySize - static_cast<int64_t>(WadyHeaderSize))
        return fail("sample data length " + std::to_string(header->dataLength) + " runs past the entry");
    // An empty loop region would leave nothing to continue from at the data's end.
    if (header->loopStart < 0 || header->loopStart >= header->dataLength)
        return fail("loop start " + std::to_string(header->loopStart) + " lies outside the sample data");

    // Members change only once every check has passed. A failed open clears just the source and
    // leaves the previous header and positions in place.
    source_ = &source;
    header_ = *header;
    channels_ = header->channels;
    const int64_t dataStart = headerPosition + static_cast<int64_t>(WadyHeaderSize);
    dataEnd_ = dataStart + header->dataLength;
    loopStart_ = dataStart + header->loopStart;
    readPosition_ = dataStart;
    state_ = {};
    // blockSamples() reads header_ and channels_, so both must be set by now. One compressed byte
    // makes one sample, hence one byte of staging each.
    staging_.assign(blockSamples(), 0);
    return true;
}

void WadyMusicReader::decodeBlock(std::span<int16_t> out) {
    const size_t wanted = std::min(out.size(), blockSamples());
    size_t need = wanted;  // compressed bytes: one per output sample
    size_t written = 0;
    const bool stereo = channels_ == 2;
    while (need > 0 && source_) {
        // With 100 mono data bytes, loop start 40 and blocks of 80, the second block takes bytes
        // 80 to 99, wraps, then takes 40 to 99. As open keeps the loop start below the end, each
        // pass has at least one byte to take.
        if (readPosition_ >= dataEnd_) {
            readPosition_ = loopStart_;
            state_ = {header_.loopLeft, header_.loopRight};
        }
        const size_t take = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(need), dataEnd_ - readPosition_));
        std::span<uint8_t> piece(staging_.data(), take);
        const size_t got = source_->readAt(readPosition_, piece);
        // Staging still holds bytes of earlier pieces, which would be decoded as sound if a short
        // read were not padded.
        std::fill(piece.begin() + static_cast<std::ptrdiff_t>(got), piece.end(), uint8_t{0});
        const size_t frames = decodeMusicPiece(piece, take / channels_, stereo, header_.scale, state_,
                                               out.subspan(written));
        written += frames * channels_;
        // A byte left over from an odd-length piece of stereo data is skipped, as the
        // frame count of the piece leaves it out.
        need -= take;
        readPosition_ += static_cast<int64_t>(take);
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(written), out.end(), int16_t{0});
}

}  // namespace orv
