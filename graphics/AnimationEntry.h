// The animation archive's entry: a header, five frame tables, JPEG frames and an
// optional sound, all addressed from the entry's start. The reader checks every count,
// table and offset against the entry's size before anything is drawn, so a damaged
// entry is refused as a whole instead of being played partly from stray bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv {

enum AnimationFrameKind : int16_t { KeyFrame = 0, PartialFrame = 1, HoldFrame = 2 };

struct AnimationFrame {
    int16_t kind = KeyFrame;
    int16_t dx = 0;
    int16_t dy = 0;
    uint32_t offset = 0;  // from the entry's start
    uint32_t size = 0;
};

struct AnimationEntry {
    static constexpr size_t HeaderBytes = 24;
    static constexpr size_t TableBytesPerFrame = 14;
    // Far beyond any real animation, small enough that the tables stay a few megabytes.
    static constexpr int32_t MaxFrames = 100000;
    // The quick form's frame; its enlargement is twice as wide and high, so a side
    // beyond the picture area's width would only be cut off.
    static constexpr int32_t MaxQuickSide = 800;

    int32_t periodMs = 0;
    int32_t width = 0;   // the quick form's frame size
    int32_t height = 0;
    uint32_t soundSize = 0;
    uint32_t soundOffset = 0;
    std::vector<AnimationFrame> frames;
    uint32_t largestFrame = 0;  // bytes of the largest frame's data

    // Sounds this large or larger are streamed from the archive, smaller ones played whole.
    static constexpr uint32_t StreamedSoundBytes = 4000000;
};

// The frame count from the first four bytes of the header; 0 when fewer are given.
int32_t animationFrameCount(std::span<const uint8_t> header);
// Bytes of header and tables for `frameCount` frames.
size_t animationTableBytes(int32_t frameCount);

// Reads the header and tables (`bytes` holds at least animationTableBytes of the count,
// or the whole entry) of an entry of `entrySize` bytes. `quick`: the entry is played in
// the quick form, which needs a frame size of at least 2x2. Returns nothing, with
// `fault` saying what is wrong, when the entry cannot be played.
std::optional<AnimationEntry> readAnimationEntry(std::span<const uint8_t> bytes, int64_t entrySize, bool quick,
                                                 std::string* fault = nullptr);

}  // namespace orv
