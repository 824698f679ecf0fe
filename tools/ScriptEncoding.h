// The stored form of scripts: Shift-JIS lines, each ended by a 0 byte, every byte negated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::tool {

// UTF-8 text (lines ended by LF or CR LF) to stored script bytes. Throws ToolError naming
// `fileName` and the line when a character has no Shift-JIS form.
std::vector<uint8_t> encodeScriptText(const std::string& utf8, const std::string& fileName);
// Stored script bytes to lines of UTF-8 text.
std::vector<std::string> decodeScriptLines(const std::vector<uint8_t>& stored);
std::vector<uint8_t> readSourceFile(const std::string& path);

}  // namespace orv::tool
