// Conversion between the engine's Shift-JIS text (code page 932) and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Bytes that do not form a character are written as U+FFFD; the conversion stops at
// nothing, including 0 bytes inside the view.
std::string sjisToUtf8(std::string_view sjis);
// Characters that code page 932 cannot hold become "?". Sets `ok` false when that
// happened or the input was not valid UTF-8.
std::string utf8ToSjis(std::string_view utf8, bool* ok = nullptr);

}  // namespace orv
