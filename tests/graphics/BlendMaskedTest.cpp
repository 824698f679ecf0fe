// Masked drawing: clipping and the group rules, against a plain rendition of the rules
// written here byte by byte.
#include <gtest/gtest.h>

#include <random>

#include "graphics/Blend.h"

namespace orv {
namespace {

// Each byte takes its own draw from the generator, so with a fixed seed the contents depend on the
// order in which images are filled. Adding or moving a call changes the data of everything filled
// after it.
void randomise(Image& image, std::mt19937& random) {
    for (size_t i = 0; i < image.byteCount(); ++i) image.data()[i] = uint8_t(random());
}

// A grey mask with transparent, opaque and soft stretches of pixels.
void randomMask(Image& mask, std::mt19937& random) {
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // One pixel in four is clear, one in four opaque, and the other two values of `shape`
            // both give a random weight. An 8-byte group is all zero only when every one of the
            // three or four pixels it touches is clear.
            int shape = int(random() % 4);
            uint8_t v = shape == 0 ? 0 : shape == 1 ? 255 : uint8_t(random());
            if (shape == 0 && x % 11 == 0) v = 0;
            // The three channels share one value, which keeps the mask grey. Groups are 8 bytes
            // and pixels 3, so a group border can still fall inside a pixel.
            for (int k = 0; k < 3; ++k) mask.row(y)[x * 3 + k] = v;
        }
}

// The weights add up to 255 but the shift divides by 256, so even full or zero coverage loses a
// little: 255 under mask 0 gives (255 * 255) >> 8 = 254. That loss is what tells a blended
// zero-mask byte from a skipped one.
uint8_t blendByte(uint8_t a, uint8_t b, uint8_t m) { return uint8_t((a * (255 - m) + b * m) >> 8); }

// One row: `pixels` pixels, whole groups with the group rule, the rest byte by byte.
void referenceRow(uint8_t* t, const uint8_t* s, const uint8_t* m, int pixels, bool dropTail) {
    // With `dropTail` groups run up to the last multiple of 8 bytes; otherwise they cover only
    // blocks of 8 pixels, or 24 bytes. For 37 pixels (111 bytes) that means 104 bytes in groups,
    // or 96 in groups and 15 left for the tail.
    int bytes = pixels * 3, whole = dropTail ? bytes / 8 * 8 : pixels / 8 * 24;
    for (int g = 0; g < whole; g += 8) {
        bool clear = true;
        for (int i = g; i < g + 8; ++i) clear = clear && m[i] == 0;
        // A group with a single non-zero mask byte is blended throughout, so its zero-mask bytes
        // also drop by one unless they are already 0.
        if (!clear)
            for (int i = g; i < g + 8; ++i) t[i] = blendByte(t[i], s[i], m[i]);
    }
    // The tail has no group rule: bytes with mask 0 are blended and darkened too. With `dropTail`
    // the bytes after the last group keep their target value.
    if (!dropTail)
        for (int i = whole; i < bytes; ++i) t[i] = blendByte(t[i], s[i], m[i]);
}

// The position is given as y before x here, unlike in the two routines below, which put x first.
void referenceSprite(Image& t, const Image& s, int y, int x, const Image& m) {
    int w = s.width(), h = s.height(), sx = 0, sy = 0;
    // A negative position shortens the picture and moves the start of reading by the same amount.
    // At x = -13 a 37-pixel picture keeps 24 columns, read from column 13 and drawn from column 0.
    if (x < 0) { w += x; sx = -x; x = 0; }
    if (y < 0) { h += y; sy = -y; y = 0; }
    // A picture wholly to the left or above has w or h at 0 or less by now. With y equal to the
    // target height the test passes, but h then becomes 0 and no row is drawn.
    if (x >= t.width() || y > t.height() || h <= 0 || w <= 0) return;
    w = std::min(w, t.width() - x);
    h = std::min(h, t.height() - y);
    for (int i = 0; i < h; ++i)
        referenceRow(t.row(y + i) + x * 3, s.row(sy + i) + sx * 3, m.row(sy + i) + sx * 3, w, false);
}

// The source holds the picture in its left half and the mask in its right half, so only half its
// width is ever drawn.
void referenceSide(Image& t, int x, const Image& s, int y) {
    int p = s.width() / 2, h = s.height(), sy = 0;
    if (y < 0) { sy = -y; h += y; y = 0; }
    // `f` is the number of visible columns, `sx` the first one read and `tx` the first one
    // written. For p = 37 and x = -13 they are 24, 13 and 0.
    int f = x < 0 ? p + x : p, sx = x < 0 ? -x : 0, tx = std::max(x, 0);
    if (tx >= t.width() || y > t.height() || h < 1 || f < 1) return;
    // The right edge is measured from the unclipped position: at x = 40, 37 + 40 passes 64,
    // leaving 64 - 40 = 24 columns.
    if (p + x > t.width()) f = t.width() - tx;
    h = std::min(h, t.height() - y);
    for (int i = 0; i < h; ++i) {
        const uint8_t* picture = s.row(sy + i) + sx * 3;
        // The left cut is already in `picture`, so adding half the source width lands on the mask
        // pixel that belongs to it.
        referenceRow(t.row(y + i) + tx * 3, picture, picture + p * 3, f, false);
    }
}

void referenceStacked(Image& t, int x, const Image& s, int y) {
    int w = s.width(), h = s.height() / 2;
    // There is no clipping here: a part that crosses any edge is not drawn at all. At x = 27 a
    // 37-pixel part just fits a 64-pixel target; at x = 28 nothing is drawn.
    if (x + w > t.width() || y + h > t.height() || x < 0 || y < 0) return;
    // The upper half is the picture and the lower half its mask, so row r pairs with row h + r.
    for (int r = 0; r < h; ++r) referenceRow(t.row(y + r) + x * 3, s.row(r), s.row(h + r), w, true);
}

struct Placement {
    const char* name;
    int x;
    int y;
};

// Target 64x40; pictures of 37x23 pixels (odd widths reach every tail length).
const Placement Placements[] = {
    {"inside", 5, 4},          {"at origin", 0, 0},         {"left edge cut", -13, 3},
    {"top edge cut", 9, -7},   {"both cut", -20, -10},      {"right edge cut", 40, 2},
    {"bottom edge cut", 3, 30}, {"right bottom cut", 50, 35}, {"just touching right", 27, 0},
    {"one past right", 28, 0}, {"at right edge", 64, 0},    {"past right", 70, 0},
    {"at bottom edge", 0, 40}, {"past bottom", 0, 41},      {"wholly left", -37, 0},
    {"wholly above", 0, -23},  {"one column left", -36, 0}, {"one row above", 0, -22},
    {"exact fit bottom", 0, 17}, {"one past bottom", 0, 18},
};

class MaskedDrawing : public ::testing::TestWithParam<Placement> {};

TEST_P(MaskedDrawing, MatchesTheRulesAtEveryPlacement) {
    const Placement& at = GetParam();
    // The seed is fixed, so each placement works on the same images and a failure can be repeated.
    std::mt19937 random(23);
    Image target(64, 40), picture(37, 23), mask(37, 23), side(74, 23), stacked(37, 46);
    randomise(target, random);
    randomise(picture, random);
    randomMask(mask, random);
    // The side-by-side and stacked images are built from the same picture and mask as the sprite,
    // so the three routines differ only in source layout and edge rules.
    for (int y = 0; y < 23; ++y) {
        std::copy(picture.row(y), picture.row(y) + 37 * 3, side.row(y));
        std::copy(mask.row(y), mask.row(y) + 37 * 3, side.row(y) + 37 * 3);
        std::copy(picture.row(y), picture.row(y) + 37 * 3, stacked.row(y));
        std::copy(mask.row(y), mask.row(y) + 37 * 3, stacked.row(23 + y));
    }
    auto bytes = [](const Image& image) { return std::vector<uint8_t>(image.data(), image.data() + image.byteCount()); };

    Image expected = target, actual = target;
    referenceSprite(expected, picture, at.y, at.x, mask);
    drawSprite(actual, picture, at.y, at.x, mask);
    EXPECT_EQ(bytes(expected), bytes(actual)) << "drawSprite";

    // Both images go back to the untouched target, so a difference left by one routine cannot show
    // up under the name of the next.
    expected = target;
    actual = target;
    referenceSide(expected, at.x, side, at.y);
    drawSideMasked(actual, at.x, side, at.y);
    EXPECT_EQ(bytes(expected), bytes(actual)) << "drawSideMasked";

    expected = target;
    actual = target;
    referenceStacked(expected, at.x, stacked, at.y);
    drawStackedMasked(actual, at.x, stacked, at.y);
    EXPECT_EQ(bytes(expected), bytes(actual)) << "drawStackedMasked";
}

INSTANTIATE_TEST_SUITE_P(Placements, MaskedDrawing, ::testing::ValuesIn(Placements),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs distinct names, so placements must still differ after the
                             // replacement; "left edge cut" becomes "left_edge_cut".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(MaskedDrawingRules, SpriteCutOnTheLeftDrawsWholeGroupsThenTheTailByteByByte) {
    // A 200-pixel character at x = -50: its right 150 pixels land on columns 0..149,
    // 144 of them in whole groups and 6 byte by byte.
    Image target(800, 2), sprite(200, 2), mask(200, 2);
    target.fillAll(0xFFFFFF);
    sprite.fillAll(0x000000);
    drawSprite(target, sprite, 0, -50, mask);  // an all-clear mask
    for (int x = 0; x < 144; ++x) ASSERT_EQ(target.row(0)[x * 3], 255) << "whole-group column " << x;
    // These columns have mask 0 as well, but the tail has no group rule, so white drops to (255 *
    // 255) >> 8 = 254.
    for (int x = 144; x < 150; ++x) ASSERT_EQ(target.row(0)[x * 3], 254) << "byte-by-byte column " << x;
    for (int x = 150; x < 800; ++x) ASSERT_EQ(target.row(0)[x * 3], 255) << "untouched column " << x;
}

TEST(MaskedDrawingRules, StackedPartDropsTheBytesAfterItsLastWholeGroup) {
    // A 50-pixel part: 150 bytes a row, 18 whole groups (144 bytes, 48 pixels).
    Image target(60, 1), part(50, 2);
    target.fillAll(0x000000);
    part.fill({0, 0, 50, 1}, 0xFFFFFF);
    // Row 1 is the lower half of the part and so its mask, here with full coverage.
    part.fill({0, 1, 50, 1}, 0xFFFFFF);
    drawStackedMasked(target, 0, part, 0);
    // Full coverage over black gives (0 * 0 + 255 * 255) >> 8 = 254, not 255.
    for (int x = 0; x < 48; ++x) ASSERT_EQ(target.row(0)[x * 3], 254) << "drawn column " << x;
    for (int x = 48; x < 60; ++x) ASSERT_EQ(target.row(0)[x * 3], 0) << "kept column " << x;
    Image untouched = target;
    drawStackedMasked(target, 11, part, 0);  // ends one pixel beyond the right edge
    EXPECT_EQ(std::vector<uint8_t>(target.data(), target.data() + target.byteCount()),
              std::vector<uint8_t>(untouched.data(), untouched.data() + untouched.byteCount()));
}

TEST(MaskedDrawingRules, SpriteWithASmallerMaskDrawsOnlyWhatTheMaskCovers) {
    Image target(20, 4), sprite(16, 4), mask(8, 2);
    sprite.fillAll(0xFFFFFF);
    mask.fillAll(0xFFFFFF);
    drawSprite(target, sprite, 0, 0, mask);
    // Column 7 is the last one the 8-pixel mask covers. Column 8 and row 2 lie within the sprite
    // but beyond the mask, and must keep the target's zero bytes.
    EXPECT_EQ(target.row(0)[7 * 3], 254);
    EXPECT_EQ(target.row(0)[8 * 3], 0);
    EXPECT_EQ(target.row(2)[0], 0);
}

}  // namespace
}  // namespace orv
