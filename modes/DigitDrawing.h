// Numbers drawn from a sheet of digit glyphs, as the training screens and the card
// battle's status show them. A sheet holds the glyphs 0..9 side by side, each `width`
// pixels wide; its rows 0..height-1 are the pictures and the next `height` rows their
// masks.
#pragma once

#include "graphics/Image.h"

namespace orv {

struct DigitGlyphs {
    int width = 8;    // a glyph's width in pixels, also its distance from the next glyph's column
    int height = 16;  // rows of picture (and as many of mask) per glyph
    int advance = 10;  // pixels from one digit position to the next
};

// The small status digits of "sys_stanam".
constexpr DigitGlyphs StatusDigits{8, 16, 10};

// Draws `value` as the number's last `digitCount` (3 or 4) of five right-aligned
// character places: the rightmost digit lands at x + advance × (4 − digitCount), so
// numbers of 3 and 4 places drawn at x and x + advance end in the same column. Blank
// places and a minus sign draw nothing; a value wider than five places shows its last
// five. A glyph the sheet does not hold, or one that would leave the target, is skipped.
void drawDigits(Image& target, const Image& sheet, const DigitGlyphs& glyphs, int value, int digitCount, int x,
                int y);

// Draws the `width` × `rows` block of `source` at (sourceX, sourceY) over the target at
// (x, y) through the mask block at (sourceX, maskY), row by row with the masked row blend
// (whole groups of 8 bytes; the last bytes of a row that make no whole group keep the
// target). Nothing is drawn when either block or the target place is not wholly inside
// its image.
void drawMaskedBlock(Image& target, int x, int y, const Image& source, int sourceX, int sourceY, int maskY,
                     int width, int rows);

// As drawMaskedBlock, but the unmasked pixels come from `under` at the same place as the
// target's (which may be the target itself).
void drawMaskedBlockOver(Image& target, const Image& under, int x, int y, const Image& source, int sourceX,
                         int sourceY, int maskY, int width, int rows);

}  // namespace orv
