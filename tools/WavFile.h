// Minimal RIFF wave files: 16-bit PCM, one or two channels, any rate. The sound tools
// read the author's sources and write decoded sounds in this one format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/PcmSound.h"

namespace orv::tool {

// Parses a wave file's bytes. Throws ToolError naming `path` and the fault for anything
// but 16-bit PCM with 1 or 2 channels, or a damaged file.
PcmSound parseWav(std::span<const uint8_t> bytes, const std::string& path);
PcmSound readWav(const std::string& path);

std::vector<uint8_t> serializeWav(const PcmSound& sound);
// Writes atomically; throws ToolError naming `path` on failure.
void writeWav(const std::string& path, const PcmSound& sound);

}  // namespace orv::tool
