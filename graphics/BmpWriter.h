// 24-bit BMP files of a picture: for screenshots, frame dumps and the tool's decoded
// pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace orv {

// The whole file: a 54-byte header, then the rows bottom-up, each padded to 4 bytes.
std::vector<uint8_t> encodeBmp24(const PixelView& picture);
// Writes the file atomically; false (and nothing replaced) when it cannot be written.
bool writeBmp24(const std::string& path, const PixelView& picture);

}  // namespace orv
