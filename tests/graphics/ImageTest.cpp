/*
 * Checks the pixel storage, polygon filling and copying of Image by drawing into small images and
 * reading single pixels or counting a colour. Both helpers turn the stored bytes back into the
 * colour form that the fill calls take, so expected values can be written as the same numbers. The
 * tests share no state, as each builds its own images.
 */
#include <gtest/gtest.h>

#include "graphics/Image.h"

namespace orv {
namespace {

// Rows hold three bytes a pixel in the order blue, green, red. There is no range check here, so x
// and y must lie inside the image.
uint32_t pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.row(y) + x * 3;
    return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;  // red in the low byte
}

int countColour(const Image& image, uint32_t colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += pixelAt(image, x, y) == colour;
    return count;
}

TEST(Image, StoresBlueGreenRedWithRedInTheColourLowByte) {
    Image image(3, 2);
    // Of the 5 by 5 rectangle only (1,1) and (2,1) fall inside 3 by 2, hence the count of 2 and
    // the first blue byte at offset 3.
    image.fill({1, 1, 5, 5}, 0x112233);  // clipped to the image
    EXPECT_EQ(image.row(1)[3], 0x11);  // blue
    EXPECT_EQ(image.row(1)[4], 0x22);
    EXPECT_EQ(image.row(1)[5], 0x33);  // red
    EXPECT_EQ(pixelAt(image, 0, 1), 0u);
    EXPECT_EQ(countColour(image, 0x112233), 2);
    // Resizing doesn't keep the old picture: all 4 pixels are black, in 4 * 3 = 12 bytes.
    image.resize(4, 1);
    EXPECT_EQ(image.byteCount(), 12u);
    EXPECT_EQ(countColour(image, 0), 4);
}

struct PolygonCase {
    const char* name;
    std::vector<PolygonVertex> vertices;
    int expectedPixels;
};

TEST(Image, FillPolygonCoversThePixelsWhoseCentresAreInside) {
    // The rectangle covers columns 2 to 6 and rows 1 to 3, 5 * 3 = 15. In the triangle, centres
    // lying exactly on the slanted edge don't count, which leaves 3 + 2 + 1 = 6.
    const PolygonCase cases[] = {
        {"axis rectangle", {{2, 1}, {7, 1}, {7, 4}, {2, 4}}, 15},
        {"right triangle", {{0, 0}, {4, 0}, {0, 4}}, 6},
        {"clipped at every edge", {{-5, -5}, {50, -5}, {50, 50}, {-5, 50}}, 16 * 10},
        {"degenerate line", {{1, 1}, {8, 1}, {3, 1}}, 0},
        {"two vertices", {{1, 1}, {8, 8}}, 0},
    };
    for (const PolygonCase& c : cases) {
        Image image(16, 10);
        image.fillPolygon(c.vertices, 0x0000FF);
        EXPECT_EQ(countColour(image, 0x0000FF), c.expectedPixels) << c.name;
    }
    Image image(16, 10);
    std::vector<PolygonVertex> rectangle{{2, 1}, {7, 1}, {7, 4}, {2, 4}};
    image.fillPolygon(rectangle, 0x0000FF);
    EXPECT_EQ(pixelAt(image, 2, 1), 0x0000FFu);
    EXPECT_EQ(pixelAt(image, 6, 3), 0x0000FFu);
    EXPECT_EQ(pixelAt(image, 7, 3), 0u) << "no outline on the right edge";
    EXPECT_EQ(pixelAt(image, 6, 4), 0u) << "no outline on the bottom edge";
}

TEST(Image, FillPolygonOfAStarLeavesItsCentreByTheEvenOddRule) {
    // A pentagram drawn through every second vertex crosses itself: its inner pentagon
    // is outside by the even-odd rule.
    Image image(100, 100);
    std::vector<PolygonVertex> star{{50, 5}, {79, 95}, {3, 39}, {97, 39}, {21, 95}};
    image.fillPolygon(star, 0xFFFFFF);
    // A line going right from here crosses two edges, an even number, so the point is outside.
    // From (50,15), in the top tip, it crosses one.
    EXPECT_EQ(pixelAt(image, 50, 55), 0u);
    EXPECT_EQ(pixelAt(image, 50, 15), 0xFFFFFFu);
}

TEST(Image, CopyTransparentLeavesTheKeyColourOut) {
    Image source(4, 1), target(4, 1);
    source.fillAll(0x123456);
    source.fill({1, 0, 1, 1}, TransparentColour);
    source.fill({2, 0, 1, 1}, 0xFFFF01);  // close to the key but not it
    target.fillAll(0xABCDEF);
    target.copyTransparentFrom(source, {0, 0, 4, 1}, 0, 0);
    EXPECT_EQ(pixelAt(target, 0, 0), 0x123456u);
    EXPECT_EQ(pixelAt(target, 1, 0), 0xABCDEFu);
    EXPECT_EQ(pixelAt(target, 2, 0), 0xFFFF01u);
    // The key's stored bytes are blue 255, green 255, red 0.
    EXPECT_EQ(source.row(0)[3], 255);
    EXPECT_EQ(source.row(0)[5], 0);
}

TEST(Image, CopyIsClippedAndSafeWithinOneImage) {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y) image.fill({0, y, 4, 1}, uint32_t(y + 1));
    // Source and target rows overlap. A plain copy from the top down would spread row 0 over the
    // whole image, giving 1, 1, 1, 1 instead of 1, 1, 2, 3.
    image.copyFrom(image, {0, 0, 4, 3}, 0, 1);  // shift down by one row
    EXPECT_EQ(pixelAt(image, 0, 0), 1u);
    EXPECT_EQ(pixelAt(image, 0, 1), 1u);
    EXPECT_EQ(pixelAt(image, 0, 2), 2u);
    EXPECT_EQ(pixelAt(image, 0, 3), 3u);
    Image small(2, 2);
    // Source (-1,-1) belongs to target (0,0), so source (0,0) lands on (1,1), the one pixel of the
    // 2 by 2 target that gets a value.
    small.copyFrom(image, {-1, -1, 10, 10}, 0, 0);
    // A source corner left of and above the source moves the target corner instead.
    EXPECT_EQ(pixelAt(small, 1, 1), 1u);
    EXPECT_EQ(pixelAt(small, 0, 0), 0u);
    EXPECT_EQ(pixelAt(small, 0, 1), 0u);
    Rect rect{0, 0, 4, 4};
    int x = 5, y = 0;
    // A target x of 5 is past the width of 4, so nothing is left to copy and the result is false.
    EXPECT_FALSE(clipCopy(rect, x, y, 4, 4, 4, 4));
}

}  // namespace
}  // namespace orv
