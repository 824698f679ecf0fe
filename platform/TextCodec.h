// Conversion between the engine's Shift-JIS text (code page 932) and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Bytes that do not form a character are written as U+FFFD; the conversion stops at
// nothing, including 0 bytes inside the view.
// `ok`, when given, is set false when a byte did not form a character.
std::string sjisToUtf8(std::string_view sjis, bool* ok = nullptr);
// Characters that code page 932 cannot hold become "?". Sets `ok` false when that
// happened or the input was not valid UTF-8.
std::string utf8ToSjis(std::string_view utf8, bool* ok = nullptr);

// The length of the longest start of `sjis` of at most `maxBytes` bytes that ends on a
// character boundary: a two-byte character is kept whole or left out.
size_t shiftJisPrefixLength(std::string_view sjis, size_t maxBytes);
// True when the character can be typed into the engine's text: code page 932 holds it
// and it is not a half-width katakana, which the engine's text would take for the first
// byte of a two-byte character. Control characters are refused too.
bool shiftJisTypable(char32_t character);
// What a one-line edit box keeps of `utf8`: every character that is not typable left
// out, then cut at a character boundary to at most `maxBytes` bytes of Shift-JIS. The
// result is UTF-8; `refused`, when given, is set when a character was left out or cut.
std::string fitToShiftJis(std::string_view utf8, size_t maxBytes, bool* refused = nullptr);

}  // namespace orv
