// UTF-8 decoding for the font services: well-formed text and each kind of damage.
#include "platform/Utf8.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Each byte that is not part of a valid sequence gives its own U+FFFD: the cut-short E6 98 gives
// two, the surrogate ED A0 80 three. Decoding then goes on with the next byte, so the b after a
// lone continuation survives.
TEST(Utf8, DecodesAndReplacesEachBadSequenceOnce) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string codePoints;
    } cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two, three and four bytes", "\xC3\xA9\xE6\x98\x8E\xF0\x9F\x98\x80", U"\u00E9\u660E\U0001F600"},
        {"lone continuation", "a\x80" "b", U"a\uFFFDb"},
        {"cut short at the end", "a\xE6\x98", U"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"empty", "", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.codePoints) << c.name;
}

// Covers encodings of every length, and U+FFFD itself has to pass as an ordinary character.
TEST(Utf8, EncodingRoundTrips) {
    const std::u32string codePoints = U"a\u00E9\u660E\u3000\U0001F600\uFFFD";
    std::string text;
    for (char32_t c : codePoints) appendUtf8(text, c);
    EXPECT_EQ(decodeUtf8(text), codePoints);
    EXPECT_EQ(text.size(), 1u + 2 + 3 + 3 + 4 + 3);
}

}  // namespace
}  // namespace orv
