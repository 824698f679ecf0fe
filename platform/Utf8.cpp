/*
 * Decodes UTF-8 strictly into code points and encodes single code points back. The decoder takes a
 * length from the lead byte, gathers the payload bits, then checks the value; a failure at any
 * stage yields a replacement character and moves on one byte.
 */
#include "platform/Utf8.h"

namespace orv {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // Length 0 marks a byte that cannot start a sequence: a stray continuation byte or 0xF8
        // and above.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        // The mask strips the length bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042.
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        bool wellFormed = true;
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            wellFormed = wellFormed && isContinuation(next);
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // `Smallest` is indexed by length: C0 80 decodes to 0, below 0x80, and is rejected.
        if (!wellFormed || codePoint < Smallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            out.push_back(Replacement);
            // Stepping one byte keeps a valid character that follows: C3 41 gives U+FFFD, then
            // "A".
            ++i;
            continue;
        }
        out.push_back(codePoint);
        i += length;
    }
    return out;
}

// Appends without clearing `out`, using the shortest form, so the decoder's overlong check accepts
// it.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

}  // namespace orv
