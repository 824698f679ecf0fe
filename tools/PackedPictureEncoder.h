// Writing packed pictures: the LZ stage always, the run-length and delta stages when
// they make the result smaller. Each encoder stage is the exact inverse of the decoder
// stage of the same name in graphics/PictureDecoder.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace orv::tool {

// LZ codes for `length` bytes: literals, literal runs of 9..40 bytes, and back
// references (short: distance up to 32, length 2..4; medium: up to 1024, 3..18; long:
// up to 16 384, 3..255, 256, 1024 or 4096), chosen greedily with one step of lookahead.
std::vector<uint8_t> encodeLzStage(const uint8_t* data, size_t length);
// Run-length codes: runs of a 1- to 4-byte unit repeated up to 8192 times where that
// saves bytes, literal blocks of up to 128 bytes between them.
std::vector<uint8_t> encodeRunLengthStage(const uint8_t* data, size_t length);
// Every byte's difference from the byte 3 before (the first three as they are).
std::vector<uint8_t> encodeDeltaStage(const uint8_t* pixels, size_t length);

struct PackedStages {
    bool runLength = false;
    bool delta = false;
};
// The packed picture with the given stages. Throws ToolError for a picture wider or
// higher than 65 535 pixels or larger than 64 MiB, which the engine would refuse.
std::vector<uint8_t> encodePackedPicture(const PixelView& picture, PackedStages stages);
// The smallest of the four choices of stages; on a large picture that the run-length
// stage shrinks to half or less, the smaller of the two choices with it.
std::vector<uint8_t> encodePackedPicture(const PixelView& picture);

}  // namespace orv::tool
