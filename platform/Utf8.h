// UTF-8 to code points and back, for the font services that take UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Each byte sequence that is not well-formed UTF-8 becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace orv
