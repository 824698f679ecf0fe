// Plain text output onto an image: a face name, a pixel height, a colour, regular or
// bold, anti-aliased, on a transparent background; and a text's width in pixels. Used
// by the choices, the backlog, the viewer captions and the other screens that write
// text outside the story glyphs.
//
// Faces are found as the glyph rasteriser finds them (FontCatalog.h): a face the system
// lacks is replaced by a Japanese face of the same kind. Texts and face names are UTF-8;
// Shift-JIS text is converted first (sjisToUtf8). Rendered characters are kept between
// calls, so redrawing the same lines costs only the blending.
//
// Every call is made on the engine's one thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/Image.h"

namespace orv {

struct TextStyle {
    std::string faceNameUtf8 = "ＭＳ 明朝";
    int pixelHeight = 16;  // the em height in pixels
    bool bold = false;
};

// The sum of the characters' advances in pixels; 0 when no face can be had.
int measureText(const TextStyle& style, std::string_view textUtf8);

// The line's ascent in pixels: drawText puts the baseline this far below y.
int textAscent(const TextStyle& style);

// Draws the text with the top-left of its line at (x, y), the baseline at y plus the
// ascent. Each pixel a stroke touches is blended towards `colour` (red in the low byte)
// by its coverage; every other pixel, between strokes too, keeps its value. Clipped to
// the image.
void drawText(Image& target, int x, int y, const TextStyle& style, uint32_t colour, std::string_view textUtf8);

}  // namespace orv
