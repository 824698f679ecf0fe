// The FreeType rasteriser on the installed IPA fonts: sizes, levels, bitmap layout and
// the characters that give no bitmap.
#include "platform/GlyphRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace orv {
namespace {

// Codes are Shift-JIS with the lead byte in the high half, so the bytes 82 A0 become 0x82A0.
constexpr uint32_t BoxDrawingHorizontal = 0x849F;  // ─, drawn across the whole em
constexpr uint32_t BlackSquare = 0x81A1;           // ■
constexpr uint32_t HiraganaA = 0x82A0;             // あ

// For characters that must have a bitmap. A failure is recorded but does not end the test, so the
// caller still gets a bitmap, possibly an empty one.
GlyphBitmap rasterise(GlyphRasterizer& rasterizer, uint32_t code) {
    GlyphBitmap bitmap;
    EXPECT_TRUE(rasterizer.rasterize(code, bitmap)) << std::hex << code;
    return bitmap;
}

// The total ink of a glyph, used to compare weights. Padding bytes are 0 and add nothing.
int levelSum(const GlyphBitmap& bitmap) { return std::accumulate(bitmap.levels.begin(), bitmap.levels.end(), 0); }

// A point is 1/72 inch, so the size is points * 96 / 72 rounded to the nearest pixel: 14 gives
// 18.67 and so 19, 22 gives 29.33 and so 29.
TEST(GlyphRasterizer, PointsAreAt96PerInch) {
    const std::pair<int, int> cases[] = {{14, 19}, {18, 24}, {22, 29}, {9, 12}};
    for (auto [points, pixels] : cases) EXPECT_EQ(pointsToPixels(points), pixels) << points << " pt";
}

TEST(GlyphRasterizer, EmOfTheFaceFollowsThePointSize) {
    auto rasterizer = makeGlyphRasterizer();
    for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック"}) {
        for (int points : {14, 18, 22}) {
            rasterizer->setFont({face, points, false});
            GlyphBitmap line = rasterise(*rasterizer, BoxDrawingHorizontal);
            // The line fills the em from side to side, so its black box width measures the em: 19
            // pixels at 14 points.
            EXPECT_EQ(line.blackBoxWidth, pointsToPixels(points)) << face << " at " << points << " pt";
            // The ascent sits between the glyph tops and a whole em.
            GlyphBitmap square = rasterise(*rasterizer, BlackSquare);
            // An ascent smaller than originY would put the top of the square above the top of the
            // text line.
            EXPECT_GE(rasterizer->ascent(), square.originY) << face << " at " << points << " pt";
            EXPECT_LE(rasterizer->ascent(), pointsToPixels(points)) << face << " at " << points << " pt";
        }
    }
}

TEST(GlyphRasterizer, LevelsRunFrom0To64InRowsPaddedToFourBytes) {
    auto rasterizer = makeGlyphRasterizer();
    // Two-byte codes are mixed with single-byte ones, where both ASCII and half-width katakana
    // have to be recognised.
    for (uint32_t code : {HiraganaA, BlackSquare, 0x93FAu /* 日 */, uint32_t('A'), 0xB1u /* ｱ */}) {
        GlyphBitmap bitmap = rasterise(*rasterizer, code);
        SCOPED_TRACE(testing::Message() << std::hex << code);
        EXPECT_GT(bitmap.blackBoxWidth, 0);
        EXPECT_EQ(bitmap.bytesPerRow % 4, 0);
        EXPECT_GE(bitmap.bytesPerRow, bitmap.blackBoxWidth);
        // A multiple of 4 that is at least the width and less than the width plus 4 leaves one
        // value, the width rounded up: 17 gives 20.
        EXPECT_LT(bitmap.bytesPerRow, bitmap.blackBoxWidth + 4);
        // An ASSERT, because max_element and the padding loop below read the levels on the
        // strength of this size.
        ASSERT_EQ(bitmap.levels.size(), bitmap.byteCount());
        // 64 stands for full coverage. Code that took the levels for a 0 to 255 range would draw
        // at about a quarter of the strength.
        EXPECT_EQ(*std::max_element(bitmap.levels.begin(), bitmap.levels.end()), 64);
        for (int y = 0; y < bitmap.blackBoxHeight; ++y)
            for (int x = bitmap.blackBoxWidth; x < bitmap.bytesPerRow; ++x)
                EXPECT_EQ(bitmap.levels[size_t(y) * bitmap.bytesPerRow + x], 0) << "padding at " << x << "," << y;
    }
    // Anti-aliased: the curves of a kana have levels between the ends.
    GlyphBitmap kana = rasterise(*rasterizer, HiraganaA);
    EXPECT_TRUE(std::any_of(kana.levels.begin(), kana.levels.end(), [](uint8_t v) { return v > 0 && v < 64; }));
}

// Spaces are valid characters without ink, so a false from rasterize does not by itself mean a bad
// code.
TEST(GlyphRasterizer, BlanksAndNonCharactersGiveNoBitmap) {
    auto rasterizer = makeGlyphRasterizer();
    const uint32_t codes[] = {
        0x20,    // ASCII space
        0x8140,  // full-width space
        0x837F,  // no trail byte 0x7F in Shift-JIS
        0x0,     // no character
        0x82,    // a lead byte alone
        0x10000, // past any two-byte code
    };
    for (uint32_t code : codes) {
        GlyphBitmap bitmap;
        EXPECT_FALSE(rasterizer->rasterize(code, bitmap)) << std::hex << code;
        EXPECT_EQ(bitmap.byteCount(), 0u) << std::hex << code;
    }
}

TEST(GlyphRasterizer, BoldIsHeavierThanRegular) {
    auto rasterizer = makeGlyphRasterizer();
    rasterizer->setFont({"ＭＳ 明朝", 18, false});
    GlyphBitmap regular = rasterise(*rasterizer, HiraganaA);
    rasterizer->setFont({"ＭＳ 明朝", 18, true});
    GlyphBitmap bold = rasterise(*rasterizer, HiraganaA);
    EXPECT_GT(bold.blackBoxWidth, regular.blackBoxWidth);
    // Bold must carry over a quarter more ink. Multiplying by 5 before dividing by 4 keeps the
    // integer arithmetic from losing more than a fraction.
    EXPECT_GT(levelSum(bold), levelSum(regular) * 5 / 4);
}

TEST(GlyphRasterizer, MissingFacesDrawWithTheJapaneseFaceOfTheirKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"ＭＳ 明朝", "IPAMincho"}, {"ＭＳ ゴシック", "IPAGothic"}, {"Not Installed", "IPAMincho"}};
    // Two rasterizers, so that each keeps its own font while the pixels are compared. Equal levels
    // show that the face mapping reaches the drawing and not just the catalog.
    auto asked = makeGlyphRasterizer(), installed = makeGlyphRasterizer();
    for (auto [name, family] : cases) {
        asked->setFont({name, 18, false});
        installed->setFont({family, 18, false});
        EXPECT_EQ(rasterise(*asked, HiraganaA).levels, rasterise(*installed, HiraganaA).levels) << name;
    }
    // Mincho and Gothic are told apart, so the mapping above means something.
    asked->setFont({"ＭＳ 明朝", 18, false});
    installed->setFont({"ＭＳ ゴシック", 18, false});
    EXPECT_NE(rasterise(*asked, HiraganaA).levels, rasterise(*installed, HiraganaA).levels);
}

TEST(GlyphRasterizer, TheSameRequestGivesTheSamePixels) {
    auto first = makeGlyphRasterizer();
    auto second = makeGlyphRasterizer();
    second->setFont({"ＭＳ ゴシック", 22, true});
    // The first rasterizer never gets a setFont, while this one returns from a large bold Gothic
    // to the default FontSpec. Equal pixels mean that a new rasterizer starts with that default
    // and that nothing of an earlier font lingers.
    second->setFont(FontSpec{});
    GlyphBitmap a = rasterise(*first, HiraganaA), b = rasterise(*second, HiraganaA);
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.originX, b.originX);
    EXPECT_EQ(a.originY, b.originY);
}

}  // namespace
}  // namespace orv
