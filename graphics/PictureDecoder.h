// The engine's packed picture format: a 16-byte header, then data that goes through an
// LZ stage, an optional run-length stage and an optional delta stage.
//
// Header (little-endian): 2 bytes not interpreted; flags (0x40: a run-length stage
// follows the LZ stage, 0x80: a delta stage ends the decoding); bytes per pixel;
// packed length P (signed 32-bit); LZ output length L (signed 32-bit, read only with
// flag 0x40); width and height (unsigned 16-bit). Pixel data is width x height x bytes
// per pixel bytes, rows top to bottom, each pixel blue, green, red.
//
// Every stage stops at the end of its input and never writes past its output length.
// In a picture, bytes the stages do not produce are black; data that ends early (also an
// LZ output length that ends inside the run-length codes) is no fault of the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/Image.h"

namespace orv {

constexpr size_t PackedHeaderSize = 16;
constexpr uint8_t PackedRunLengthFlag = 0x40;
constexpr uint8_t PackedDeltaFlag = 0x80;
// Pictures larger than this are refused: no game picture comes near it, and it bounds
// what a damaged header can make the loader allocate.
constexpr uint64_t MaxPictureBytes = uint64_t(64) << 20;

struct PackedPictureHeader {
    uint8_t flags = 0;
    uint8_t bytesPerPixel = 3;
    int32_t packedLength = 0;
    int32_t lzLength = 0;
    int width = 0;
    int height = 0;

    bool hasRunLengthStage() const { return (flags & PackedRunLengthFlag) != 0; }
    bool hasDeltaStage() const { return (flags & PackedDeltaFlag) != 0; }
    uint64_t pixelDataLength() const { return uint64_t(width) * uint64_t(height) * bytesPerPixel; }
    // What the LZ stage produces: L with a run-length stage, else the pixel data itself.
    int64_t lzOutputLength() const { return hasRunLengthStage() ? lzLength : int64_t(pixelDataLength()); }
};

// Reads the 16 header bytes at `bytes`.
PackedPictureHeader readPackedHeader(const uint8_t* bytes);
void writePackedHeader(const PackedPictureHeader& header, uint8_t* bytes);

enum class StageFault {
    None,
    InputEnded,            // the input ran out before the output was complete
    ReferenceBeforeStart,  // an LZ back reference reached before the first output byte
};

struct StageResult {
    size_t consumed = 0;  // input bytes read
    size_t produced = 0;  // output bytes written, from the start
    StageFault fault = StageFault::None;
};

// The LZ stage copies in 16-byte pieces where the output has room, so bytes after
// `produced` may hold scratch values when it stops early; decodePackedPicture clears them.
StageResult decodeLzStage(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputLength);
StageResult decodeRunLengthStage(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputLength);
// Undoes the per-channel differences in place: channel k holds bytes k, k + 3, k + 6 ...
// of the whole pixel data, across row ends.
void decodeDeltaStage(uint8_t* pixels, size_t length);

enum class PackedStatus {
    Decoded,    // the picture is whole
    Damaged,    // a back reference reached before the start; the target holds what was decoded
    TooLarge,   // the header asks for more than MaxPictureBytes; target untouched
    BadHeader,  // fewer than 16 bytes, or a negative length; target untouched
};

struct PackedDecodeResult {
    PackedStatus status = PackedStatus::Decoded;
    std::string fault;  // what went wrong, for tools and logs; empty when Decoded
};

// Checks a header before anything is allocated for it.
PackedDecodeResult checkPackedHeader(const PackedPictureHeader& header);
// Decodes a whole packed picture (header and as much packed data as there is) into
// `target`, which becomes width x height. The packed length in the header bounds what
// is read of `bytes`.
PackedDecodeResult decodePackedPicture(const uint8_t* bytes, size_t length, Image& target);

const char* describeStageFault(StageFault fault);

}  // namespace orv
