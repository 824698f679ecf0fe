// The picture parts of orvante-tool, for the tests and for other stages that need them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graphics/Image.h"
#include "tools/ToolCommand.h"

namespace orv::tool {

// Any PNG (palette, grey, 16-bit, with alpha) as a 24-bit picture; alpha is composed
// onto black. Throws ToolError naming the file when it cannot be read or decoded.
Image readPng(const std::string& path);
// The same from the file's bytes; `path` names it in a message.
Image decodePng(const std::string& path, std::span<const uint8_t> bytes);

// The build-game stage (order 20, "pictures"): the source's pictures/*.png as packed
// pictures into qv_gra.kvt and pictures/*.jpg into qv_gjp.kvt, entry names the file
// stems. Does nothing without a pictures/ folder; any bad picture is a problem and
// then no archive is written.
void packPictures(const GameSource& source);

}  // namespace orv::tool
