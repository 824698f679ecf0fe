// A quick reader for the PNG pictures authors mostly give build-game: 8-bit RGB, not
// interlaced, with no colour-space chunk that would ask for a conversion. It inflates
// with libdeflate and undoes the row filters itself, several times faster than libpng;
// anything else, and any fault at all, is left to libpng, which reads every PNG and
// words the errors.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "graphics/Image.h"

namespace orv::tool {

// The picture with its rows turned to blue-green-red, as libpng would give it; nullopt
// when the file is not such a PNG or is damaged in any way.
std::optional<Image> readPlainRgbPng(std::span<const uint8_t> file);

}  // namespace orv::tool
