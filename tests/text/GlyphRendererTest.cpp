// The glyph renderer on hand-made bitmaps: the two masked passes, the cache, the palette
// and string placement; and once on the installed fonts.
#include "text/GlyphRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>

#include "platform/headless/HeadlessPlatform.h"
#include "text/GlyphFixtures.h"

namespace orv {
namespace {

constexpr int FakeAscent = 20;

// One full pixel that lands on cell (row, column) with the fake's ascent.
GlyphBitmap dotAt(int row, int column) {
    return makeBitmap(1, 1, column, FakeAscent + 2 - row, [](int, int) { return 64; });
}

// Hand-made glyphs: a dot on cell row 2, column 0 for every code unless `glyphFor` says
// otherwise; spaces give nothing. It notes each code it is asked to rasterise.
class FakeRasterizer : public GlyphRasterizer {
public:
    std::function<GlyphBitmap(uint32_t)> glyphFor = [](uint32_t) { return dotAt(2, 0); };
    std::vector<uint32_t> rasterised;

    void setFont(const FontSpec&) override {}
    int ascent() override { return FakeAscent; }
    bool rasterize(uint32_t code, GlyphBitmap& bitmap) override {
        rasterised.push_back(code);
        if (code == 0x20 || code == 0x8140) return false;
        bitmap = glyphFor(code);
        return true;
    }
};

class GlyphRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto rasterizer = std::make_unique<FakeRasterizer>();
        fake = rasterizer.get();
        initGlyphRenderer(renderer, FontSpec{}, std::move(rasterizer));
        codesFilledAhead = fake->rasterised;
        fake->rasterised.clear();
    }

    void prepare(uint32_t code) { prepareGlyphCode(renderer, code); }

    GlyphRenderer renderer;
    FakeRasterizer* fake = nullptr;
    std::vector<uint32_t> codesFilledAhead;
};

Image filledImage(int width, int height, uint8_t value) {
    Image image(width, height);
    std::memset(image.data(), value, image.byteCount());
    return image;
}

std::array<uint8_t, 3> pixel(const Image& image, int x, int y) {
    const uint8_t* p = image.row(y) + x * 3;
    return {p[0], p[1], p[2]};
}

// --- Drawing -------------------------------------------------------------------------

TEST_F(GlyphRendererTest, TwoPassesBlendWholeGroupsOfEightBytes) {
    fake->glyphFor = [](uint32_t) { return dotAt(10, 0); };
    prepare(0x41);
    Image target = filledImage(PictureWidth, PictureHeight, 200);
    drawGlyph(renderer, target, 100, 50);
    // The glyph pass: the dot at (100, 60) in white; the rest of its group of 8 bytes is
    // blended with mask 0, (200 × 255) >> 8 = 199; the next group stays exact.
    // The shadow pass: the dot's only shadow pixel is cell (11, 1) at 255 >> 2 = 63, drawn
    // one column right, at (102, 61), towards black.
    const std::map<std::pair<int, int>, std::array<uint8_t, 3>> expected = {
        {{100, 60}, {254, 254, 254}}, {{101, 60}, {199, 199, 199}}, {{102, 60}, {199, 199, 200}},
        {{101, 61}, {199, 199, 199}}, {{102, 61}, {150, 150, 150}}, {{103, 61}, {199, 199, 200}},
    };
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            auto found = expected.find({x, y});
            const std::array<uint8_t, 3> untouched = {200, 200, 200};
            const std::array<uint8_t, 3> want = found != expected.end() ? found->second : untouched;
            ASSERT_EQ(pixel(target, x, y), want) << "pixel " << x << "," << y;
        }
}

TEST_F(GlyphRendererTest, TheGlyphIsDrawnOverItsShadow) {
    // The dot at (10, 0) casts its shadow on cell (11, 1), which is drawn one column
    // right: onto the target pixel of the dot at (11, 2).
    fake->glyphFor = [](uint32_t) {
        return makeBitmap(3, 2, 0, FakeAscent + 2 - 10,
                          [](int x, int y) { return (x == 0 && y == 0) || (x == 2 && y == 1) ? 64 : 0; });
    };
    prepare(0x41);
    ASSERT_EQ(renderer.currentShadow.at(11, 1), 63);
    Image target = filledImage(64, 64, 200);
    drawGlyph(renderer, target, 10, 10);
    EXPECT_EQ(pixel(target, 12, 21), (std::array<uint8_t, 3>{254, 254, 254}));
}

TEST_F(GlyphRendererTest, GlyphsPastTheEdgesAreClippedWithTheSameGroups) {
    fake->glyphFor = [](uint32_t) {
        return makeBitmap(20, 30, 3, FakeAscent, [](int x, int y) { return uint8_t((x * 5 + y * 3) % 65); });
    };
    prepare(0x41);
    constexpr int Margin = 50;
    const std::pair<int, int> positions[] = {{-7, -5}, {780, 590}, {795, 300}, {-40, 10}, {100, -39}, {-33, 800}};
    for (auto [x, y] : positions) {
        Image clipped = filledImage(PictureWidth, PictureHeight, 120);
        Image roomy = filledImage(PictureWidth + 2 * Margin, PictureHeight + 2 * Margin, 120);
        drawGlyph(renderer, clipped, x, y);
        drawGlyph(renderer, roomy, x + Margin, y + Margin);
        for (int row = 0; row < PictureHeight; ++row)
            ASSERT_EQ(std::memcmp(clipped.row(row), roomy.row(row + Margin) + Margin * 3, PictureWidth * 3), 0)
                << "at " << x << "," << y << " row " << row;
    }
}

TEST_F(GlyphRendererTest, ShownGlyphCopiesOnlyItsCell) {
    fake->glyphFor = [](uint32_t) { return makeBitmap(32, 16, 0, FakeAscent - 3, [](int, int) { return 64; }); };
    prepare(0x41);
    HeadlessPlatform platform;
    Image screen = filledImage(PictureWidth, PictureHeight, 50);
    drawGlyphAndShow(renderer, screen, platform, 300, 200);
    PixelView visible = platform.pictureArea();
    for (int y = 200; y < 240; ++y)
        ASSERT_EQ(std::memcmp(visible.row(y) + 300 * 3, screen.row(y) + 300 * 3, 32 * 3), 0) << "row " << y;
    // The shadow's last column, one pixel past the cell, is in the screen buffer only.
    EXPECT_EQ(pixel(screen, 332, 210)[0], 49);
    EXPECT_EQ(visible.row(210)[332 * 3], 0);
    EXPECT_EQ(visible.row(199)[300 * 3], 0);
}

// --- The cache -----------------------------------------------------------------------

TEST_F(GlyphRendererTest, FillsAheadTheKanaDigitsAndPunctuation) {
    ASSERT_EQ(codesFilledAhead.size(), 194u);
    EXPECT_EQ(codesFilledAhead, glyphCacheFillCodes());
    EXPECT_EQ(codesFilledAhead[0], 0x829Fu);
    EXPECT_EQ(codesFilledAhead[82], 0x82F1u);
    EXPECT_EQ(codesFilledAhead[83], 0x8340u);
    EXPECT_EQ(codesFilledAhead[170], 0x824Fu);
    EXPECT_EQ(codesFilledAhead[180], 0x8140u);
    EXPECT_EQ(codesFilledAhead[193], 0x8178u);
    // Everything but the full-width space is stored, in request order.
    ASSERT_EQ(renderer.cache.count(), 193);
    std::vector<uint32_t> stored;
    for (int i = 0; i < renderer.cache.count(); ++i) stored.push_back(renderer.cache.codeAt(i));
    std::vector<uint32_t> expected = glyphCacheFillCodes();
    std::erase(expected, 0x8140u);
    EXPECT_EQ(stored, expected);
    // A refill empties first, whatever was added since.
    prepare(0x889F);
    refillGlyphCache(renderer);
    EXPECT_EQ(renderer.cache.count(), 193);
}

TEST_F(GlyphRendererTest, ACachedCharacterIsRasterisedOnce) {
    fake->glyphFor = [](uint32_t) {
        return makeBitmap(6, 9, 2, FakeAscent - 1, [](int x, int y) { return uint8_t(x * y); });
    };
    Image first = filledImage(100, 100, 30), second = filledImage(100, 100, 30);
    prepare(0x889F);
    drawGlyph(renderer, first, 10, 10);
    prepare(0x889F);
    drawGlyph(renderer, second, 10, 10);
    EXPECT_EQ(fake->rasterised, std::vector<uint32_t>{0x889F});
    EXPECT_EQ(renderer.cache.count(), 194);
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.byteCount()), 0);
    // The kana filled ahead are not asked for again.
    prepare(0x82A0);
    EXPECT_EQ(fake->rasterised.size(), 1u);
}

TEST_F(GlyphRendererTest, SpacesDrawNothingAndAreNotStored) {
    for (uint32_t space : {0x20u, 0x8140u}) {
        prepare(0x82A0);  // a glyph first, so that a stale one would show
        prepare(space);
        Image target = filledImage(64, 64, 77);
        drawGlyph(renderer, target, 10, 10);
        EXPECT_TRUE(std::all_of(target.data(), target.data() + target.byteCount(), [](uint8_t v) { return v == 77; }))
            << std::hex << space;
        EXPECT_EQ(renderer.cache.count(), 193);
    }
}

TEST_F(GlyphRendererTest, AFullCacheStillDrawsAndKeepsItsEntries) {
    // Each code's dot on its own row, so that a wrong glyph shows.
    auto dotOfCode = [](uint32_t code) { return dotAt(2 + int(code % 30), int(code % 7)); };
    fake->glyphFor = dotOfCode;
    const uint32_t first = 0x1000, last = first + GlyphCache::Capacity - 193;
    for (uint32_t code = first; code < last; ++code) prepare(code);
    ASSERT_EQ(renderer.cache.count(), GlyphCache::Capacity);
    fake->rasterised.clear();
    const uint32_t extra = 0x2345;
    for (int time = 0; time < 2; ++time) {
        prepare(extra);
        Image target = filledImage(64, 64, 0);
        drawGlyph(renderer, target, 8, 8);
        EXPECT_EQ(pixel(target, 8 + int(extra % 7), 8 + 2 + int(extra % 30))[0], 254) << "time " << time;
        EXPECT_EQ(renderer.cache.count(), GlyphCache::Capacity);
    }
    EXPECT_EQ(fake->rasterised, (std::vector<uint32_t>{extra, extra}));
    // Entries already held are still found.
    prepare(first);
    EXPECT_EQ(fake->rasterised.size(), 2u);
}

// --- Colours -------------------------------------------------------------------------

TEST_F(GlyphRendererTest, PaletteColoursByIndexModuloEight) {
    struct Case {
        int index;
        uint8_t red, green, blue;
    } cases[] = {
        {0, 255, 255, 255}, {1, 0, 128, 0},   {2, 255, 0, 0},   {3, 128, 0, 128},  {4, 255, 255, 0},
        {5, 0, 0, 255},     {6, 0, 255, 255}, {7, 192, 192, 192}, {8, 255, 255, 255}, {13, 0, 0, 255},
    };
    for (const Case& c : cases) {
        setTextColour(renderer, c.index);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{31, 39}}) {
            EXPECT_EQ(pixel(renderer.colourImage, x, y), (std::array<uint8_t, 3>{c.blue, c.green, c.red}))
                << "index " << c.index;
        }
    }
}

TEST_F(GlyphRendererTest, ColourImageIsFilledOnlyWhenTheColourChanges) {
    // Start-up leaves white selected.
    EXPECT_EQ(pixel(renderer.colourImage, 5, 5), (std::array<uint8_t, 3>{255, 255, 255}));
    renderer.colourImage.row(5)[15] = 1;  // a mark that only a refill removes
    setTextColour(renderer, 0);
    setTextColour(renderer, 8);
    EXPECT_EQ(renderer.colourImage.row(5)[15], 1);
    setTextColour(renderer, 2);
    EXPECT_EQ(pixel(renderer.colourImage, 5, 5), (std::array<uint8_t, 3>{0, 0, 255}));
}

// --- Strings -------------------------------------------------------------------------

// The columns in cell row 2 where the dots of a drawn text landed.
std::vector<int> dotColumns(const Image& image, int y) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (image.row(y + 2)[x * 3 + 2] == 254) columns.push_back(x);
    return columns;
}

TEST_F(GlyphRendererTest, StringsStepTwelvePixelsAByteFromIndexOne) {
    struct Case {
        std::string text;
        bool centred;
        int x;
        std::vector<int> columns;
        std::vector<uint32_t> codes;
    } cases[] = {
        {"ab", false, 100, {112, 124}, {0x61, 0x62}},
        {"a\x88\x9f" "b", false, 100, {112, 124, 148}, {0x61, 0x889F, 0x62}},
        // Any byte from 0x80 takes the next with it; a non-lead byte is still its own code.
        {"\xB1" "bc", false, 100, {112, 136}, {0xB1, 0x63}},
        {std::string("ab\0cd", 5), false, 100, {112, 124}, {0x61, 0x62}},
        {"a\x88", false, 100, {112, 124}, {0x61, 0x8800}},
        {"\x88\x9f\x88\xa0", true, 140, {128, 152}, {0x889F, 0x88A0}},
        {"abc", true, 100, {94, 106, 118}, {0x61, 0x62, 0x63}},
        {"", true, 100, {}, {}},
    };
    for (const Case& c : cases) {
        renderer.cache.clear();
        fake->rasterised.clear();
        Image target = filledImage(PictureWidth, 100, 0);
        if (c.centred)
            drawTextCentred(renderer, c.text, c.x, target, 2, 30);
        else
            drawTextLeft(renderer, c.text, c.x, target, 2, 30);
        EXPECT_EQ(dotColumns(target, 30), c.columns) << "text of " << c.text.size() << " bytes at " << c.x;
        EXPECT_EQ(fake->rasterised, c.codes) << "text of " << c.text.size() << " bytes at " << c.x;
    }
    // The colour asked for stays selected; restoring white is the caller's part.
    EXPECT_EQ(renderer.currentColour, textPaletteColour(2));
}

TEST_F(GlyphRendererTest, NamePlateIsCentredOn140AndCopiedWhole) {
    HeadlessPlatform platform;
    Image screen = filledImage(PictureWidth, PictureHeight, 0);
    screen.fill({0, 440, PictureWidth, 60}, 0x404040);
    drawNamePlate(renderer, screen, platform, "\x88\x9f\x88\xa0", 0);
    PixelView visible = platform.pictureArea();
    EXPECT_EQ(visible.row(454)[128 * 3], 254);
    EXPECT_EQ(visible.row(454)[152 * 3], 254);
    for (int y = 452; y < 484; ++y)
        ASSERT_EQ(std::memcmp(visible.row(y) + 70 * 3, screen.row(y) + 70 * 3, 160 * 3), 0) << "row " << y;
    EXPECT_EQ(visible.row(460)[69 * 3], 0);
    EXPECT_EQ(visible.row(460)[230 * 3], 0);
    EXPECT_EQ(visible.row(451)[100 * 3], 0);
}

// --- On the installed fonts ----------------------------------------------------------

TEST(GlyphRendererOnFonts, StartUpFillsTheCacheAndDrawsWhiteOverADarkShadow) {
    GlyphRenderer renderer;
    initGlyphRenderer(renderer, FontSpec{});
    // All but the full-width space and the code 0x837F, which is no character.
    EXPECT_EQ(renderer.cache.count(), 192);
    EXPECT_EQ(renderer.ascent, 21);
    const uint8_t kana[] = {0x82, 0xA0};  // あ
    prepareGlyph(renderer, kana);
    Image target = filledImage(100, 60, 128);
    drawGlyph(renderer, target, 10, 10);
    int white = 0, dark = 0;
    for (size_t i = 0; i < target.byteCount(); i += 3) {
        white += target.data()[i] == 254;
        dark += target.data()[i] < 100;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(dark, 5);
}

}  // namespace
}  // namespace orv
