// Plain text output: widths, the transparent background, colour and clipping.
#include "platform/TextDrawing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orv {
namespace {

// Every pixel different from its neighbours, so that any stray write shows.
Image patternImage(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) image.row(y)[x] = uint8_t(x * 7 + y * 13 + 1);
    return image;
}

const uint8_t* pixelAt(const Image& image, int x, int y) { return image.row(y) + x * 3; }

TEST(TextDrawing, WidthIsTheSumOfTheAdvances) {
    struct Case {
        const char* face;
        const char* text;
        int pixelHeight;
        int width;
    } cases[] = {
        {"ＭＳ 明朝", "", 24, 0},
        {"ＭＳ 明朝", "あ", 24, 24},
        {"ＭＳ 明朝", "あいう", 24, 72},
        {"ＭＳ 明朝", "ab", 24, 24},
        {"ＭＳ 明朝", "日本語abc", 24, 108},
        {"ＭＳ ゴシック", "はい", 20, 40},
        {"ＭＳ ゴシック", "はい", 11, 22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measureText({c.face, c.pixelHeight, false}, c.text), c.width)
            << c.face << " " << c.pixelHeight << " px: " << c.text;
}

TEST(TextDrawing, BoldIsWiderThanRegular) {
    const char* text = "いろは";
    EXPECT_GT(measureText({"ＭＳ ゴシック", 20, true}, text), measureText({"ＭＳ ゴシック", 20, false}, text));
}

TEST(TextDrawing, PixelsBetweenStrokesKeepTheirValues) {
    const TextStyle style{"ＭＳ ゴシック", 24, false};
    const char* text = "口田あA";
    // The strokes alone: white on black shows each pixel's coverage.
    Image strokes(120, 40);
    drawText(strokes, 10, 5, style, 0xFFFFFF, text);
    Image drawn = patternImage(120, 40);
    const Image original = patternImage(120, 40);
    drawText(drawn, 10, 5, style, 0x2040C0, text);
    int touched = 0, full = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint8_t coverage = pixelAt(strokes, x, y)[0];
            const uint8_t* pixel = pixelAt(drawn, x, y);
            if (coverage == 0) {
                ASSERT_EQ(std::memcmp(pixel, pixelAt(original, x, y), 3), 0) << "pixel " << x << "," << y;
                continue;
            }
            ++touched;
            if (coverage == 255) {
                ++full;
                // Blue, green, red of 0x2040C0 (red in the low byte).
                EXPECT_EQ(pixel[0], 0x20);
                EXPECT_EQ(pixel[1], 0x40);
                EXPECT_EQ(pixel[2], 0xC0);
            }
        }
    EXPECT_GT(touched, 100);
    EXPECT_GT(full, 20);
    // The inside of 口, well away from its strokes, shows the background.
    int insideX = 10 + 12, insideY = 5 + textAscent(style) - 10;
    EXPECT_EQ(pixelAt(strokes, insideX, insideY)[0], 0);
}

TEST(TextDrawing, TheBaselineLiesAnAscentBelowTheTop) {
    const TextStyle style{"ＭＳ 明朝", 24, false};
    Image image(40, 40);
    drawText(image, 0, 3, style, 0xFFFFFF, "■");
    int lowest = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (pixelAt(image, x, y)[0] != 0) lowest = y;
    // A square stands on the baseline.
    EXPECT_EQ(lowest, 3 + textAscent(style) - 1);
}

TEST(TextDrawing, TextPastTheEdgesIsClipped) {
    const TextStyle style{"ＭＳ 明朝", 24, false};
    Image whole(200, 60);
    drawText(whole, 50, 20, style, 0xFFFFFF, "漢字かな");
    // The same text drawn into a window of the larger image that cuts it on every side.
    Image part(60, 20);
    drawText(part, 50 - 80, 20 - 30, style, 0xFFFFFF, "漢字かな");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(std::memcmp(pixelAt(part, x, y), pixelAt(whole, x + 80, y + 30), 3), 0) << x << "," << y;
    Image tiny(1, 1);
    drawText(tiny, -5, -5, style, 0xFFFFFF, "あ");
    drawText(tiny, 5, 5, style, 0xFFFFFF, "あ");
}

}  // namespace
}  // namespace orv
