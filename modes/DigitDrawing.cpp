/*
 * Draws numbers by turning a value into five text places and blending one glyph per digit through
 * the mask rows of its sheet. drawDigits picks the glyph and its place and drawMaskedBlock passes
 * them on with the target as its own background. drawMaskedBlockOver then checks every rectangle
 * before it touches a row, so a block is drawn whole or not at all.
 */
#include "modes/DigitDrawing.h"

#include <cstdio>
#include <cstring>

#include "graphics/Blend.h"

namespace orv {
namespace {

bool holds(const Image& image, int x, int y, int width, int rows) {
    return x >= 0 && y >= 0 && width > 0 && rows > 0 && x + width <= image.width() && y + rows <= image.height();
}

}  // namespace

void drawMaskedBlockOver(Image& target, const Image& under, int x, int y, const Image& source, int sourceX,
                         int sourceY, int maskY, int width, int rows) {
    if (!holds(target, x, y, width, rows) || !holds(under, x, y, width, rows) ||
        !holds(source, sourceX, sourceY, width, rows) || !holds(source, sourceX, maskY, width, rows))
        return;
    // Three bytes a pixel: 27 pixels are 81 bytes, which gives 10 groups and leaves the row's last
    // byte alone.
    const int groups = 3 * width / 8;
    for (int k = 0; k < rows; ++k) {
        const size_t offset = static_cast<size_t>(3 * sourceX);
        maskBlendRow(under.row(y + k) + 3 * x, source.row(sourceY + k) + offset, groups,
                     source.row(maskY + k) + offset, target.row(y + k) + 3 * x);
    }
}

void drawMaskedBlock(Image& target, int x, int y, const Image& source, int sourceX, int sourceY, int maskY,
                     int width, int rows) {
    drawMaskedBlockOver(target, target, x, y, source, sourceX, sourceY, maskY, width, rows);
}

void drawDigits(Image& target, const Image& sheet, const DigitGlyphs& glyphs, int value, int digitCount, int x,
                int y) {
    char text[16];
    int length = std::snprintf(text, sizeof text, "%5d", value);
    // The five places are the string's last five, so that a wider value shows its end.
    const char* places = text + (length > 5 ? length - 5 : 0);
    // With 42 and three places, p runs 2..4: the blank is skipped, 4 lands at x and 2 at x +
    // advance.
    for (int p = 5 - digitCount; p <= 4; ++p) {
        if (p < 0 || places[p] < '0' || places[p] > '9') continue;
        const int digit = places[p] - '0';
        drawMaskedBlock(target, x + glyphs.advance * (p - digitCount), y, sheet, glyphs.width * digit, 0,
                        glyphs.height, glyphs.width, glyphs.height);
    }
}

}  // namespace orv
