// The font rasteriser behind the story text: one character of Shift-JIS text as a grey
// coverage bitmap with 65 levels, its black box and origin, and the font's ascent.
//
// Both ports use the same FreeType rasteriser (makeGlyphRasterizer), so a headless run
// draws the same pixels as the window. The interface exists so that the glyph renderer
// can also be driven by hand-made bitmaps.
//
// Every call is made on the engine's one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// Points at the display's logical resolution of 96 per inch, as whole pixels of em
// height: 18 pt is 24 px, 14 pt 19 px, 22 pt 29 px.
int pointsToPixels(int points);

struct FontSpec {
    std::string faceNameUtf8 = "ＭＳ 明朝";
    int pointSize = 18;
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

// A glyph's black box (W × H pixels) with one coverage level 0..64 a pixel.
struct GlyphBitmap {
    int blackBoxWidth = 0;
    int blackBoxHeight = 0;
    int originX = 0;      // black box's left edge, right of the pen position
    int originY = 0;      // black box's top edge, above the baseline
    int bytesPerRow = 0;  // W rounded up to a multiple of 4
    std::vector<uint8_t> levels;  // bytesPerRow × H bytes, padding bytes 0

    // The size of the bitmap with its padded rows, 0 for a blank.
    size_t byteCount() const { return size_t(bytesPerRow) * size_t(blackBoxHeight); }
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;

    // Makes `font` the font of the following calls. A face the system lacks is replaced
    // by an installed Japanese face of the same kind; bold is synthesised for a face
    // without a bold variant. Cheap when the font is unchanged.
    virtual void setFont(const FontSpec& font) = 0;
    // The current font's ascent in pixels: the distance from a line's top to its baseline.
    virtual int ascent() = 0;
    // Rasterises the character with Shift-JIS code `code` (a one-byte character is its
    // byte, a two-byte one lead × 256 + trail) into `bitmap`. Returns false when there is
    // no bitmap: a code that is no character, a character the face lacks, or a blank.
    virtual bool rasterize(uint32_t code, GlyphBitmap& bitmap) = 0;
};

// The FreeType and fontconfig rasteriser. Its font is "ＭＳ 明朝" at 18 pt, regular,
// until setFont is called.
std::unique_ptr<GlyphRasterizer> makeGlyphRasterizer();

}  // namespace orv
