/*
 * Turns the raw header and frame tables at the start of an animation entry into a checked
 * AnimationEntry, or refuses them with a reason. A caller first takes the frame count from the
 * header, works out from it how many bytes to read, then passes them all to the full reader. That
 * reader tests the count, table extent, period and sound before walking the frames, so later code
 * can index and seek by the results.
 */
#include "graphics/AnimationEntry.h"

#include <algorithm>

namespace orv {
namespace {

// Little-endian and unchecked: the caller must know that four bytes exist at `at`. Widening before
// the shift keeps a high byte of 0x80 or more out of a signed int's sign bit.
int32_t read32(std::span<const uint8_t> bytes, size_t at) {
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

int16_t read16(std::span<const uint8_t> bytes, size_t at) {
    return int16_t(uint16_t(bytes[at] | bytes[at + 1] << 8));
}

std::optional<AnimationEntry> refuse(std::string* fault, const std::string& why) {
    if (fault) *fault = why;
    return std::nullopt;
}

// True when [offset, offset + size) lies inside an entry of `entrySize` bytes.
bool insideEntry(int64_t offset, int64_t size, int64_t entrySize) {
    // Subtracting instead of adding offset and size avoids overflow. In an entry of 100 bytes,
    // offset 90 with size 10 passes and size 11 fails.
    return offset >= 0 && size >= 0 && offset <= entrySize && size <= entrySize - offset;
}

}  // namespace

int32_t animationFrameCount(std::span<const uint8_t> header) { return header.size() < 4 ? 0 : read32(header, 0); }

// A negative count is taken as 0, as the cast to size_t would otherwise make it huge.
size_t animationTableBytes(int32_t frameCount) {
    return AnimationEntry::HeaderBytes + AnimationEntry::TableBytesPerFrame * size_t(std::max(frameCount, 0));
}

std::optional<AnimationEntry> readAnimationEntry(std::span<const uint8_t> bytes, int64_t entrySize, bool quick,
                                                 std::string* fault) {
    if (entrySize < int64_t(AnimationEntry::HeaderBytes) || bytes.size() < AnimationEntry::HeaderBytes)
        return refuse(fault, "entry too short for its header");
    const int32_t count = read32(bytes, 0);
    if (count <= 0 || count > AnimationEntry::MaxFrames) return refuse(fault, "frame count " + std::to_string(count));
    const size_t tableEnd = animationTableBytes(count);
    if (int64_t(tableEnd) > entrySize || bytes.size() < tableEnd) return refuse(fault, "frame tables run past the entry");

    AnimationEntry entry;
    entry.periodMs = read32(bytes, 4);
    entry.width = read32(bytes, 8);
    entry.height = read32(bytes, 12);
    const int32_t soundSize = read32(bytes, 16);
    const int32_t soundOffset = read32(bytes, 20);
    // The frame loop divides lateness by the period, so zero must not get through.
    if (entry.periodMs <= 0) return refuse(fault, "frame period " + std::to_string(entry.periodMs));
    // Only the quick form sizes its buffers from these fields, and its enlargement needs at least
    // 2x2.
    if (quick && (entry.width < 2 || entry.height < 2 || entry.width > AnimationEntry::MaxQuickSide ||
                  entry.height > AnimationEntry::MaxQuickSide))
        return refuse(fault, "frame size " + std::to_string(entry.width) + "x" + std::to_string(entry.height));
    if (soundSize < 0 || (soundSize > 0 && !insideEntry(soundOffset, soundSize, entrySize)))
        return refuse(fault, "sound lies outside the entry");
    entry.soundSize = uint32_t(soundSize);
    entry.soundOffset = soundSize > 0 ? uint32_t(soundOffset) : 0;

    const size_t n = size_t(count);
    // The tables lie one after another, not interleaved by frame. With 3 frames they start 0, 6,
    // 12, 18 and 30 bytes after the header and end at 42.
    const size_t kinds = AnimationEntry::HeaderBytes, xs = kinds + 2 * n, ys = xs + 2 * n, offsets = ys + 2 * n,
                 sizes = offsets + 4 * n;
    entry.frames.resize(n);
    for (size_t i = 0; i < n; ++i) {
        AnimationFrame& frame = entry.frames[i];
        frame.kind = read16(bytes, kinds + 2 * i);
        frame.dx = read16(bytes, xs + 2 * i);
        frame.dy = read16(bytes, ys + 2 * i);
        const int32_t offset = read32(bytes, offsets + 4 * i), size = read32(bytes, sizes + 4 * i);
        const std::string which = "frame " + std::to_string(i);
        if (frame.kind < KeyFrame || frame.kind > HoldFrame) return refuse(fault, which + " has kind " + std::to_string(frame.kind));
        // Hold frames draw nothing of their own, so their data fields are never read.
        if (frame.kind == HoldFrame) continue;
        if (size <= 0 || !insideEntry(offset, size, entrySize)) return refuse(fault, which + " lies outside the entry");
        frame.offset = uint32_t(offset);
        frame.size = uint32_t(size);
        // The player sizes its one read buffer from this maximum.
        entry.largestFrame = std::max(entry.largestFrame, frame.size);
    }
    return entry;
}

}  // namespace orv
