// The glyph renderer: single characters of Shift-JIS text drawn into the engine's 24-bit
// images, anti-aliased, tinted with one of eight palette colours, over a soft dark
// shadow one pixel right of and one pixel below the glyph. The story text, the speaker's
// name plate, the choices and the page-rewind view all go through it.
//
// The renderer knows nothing of lines or wrapping: callers say where each character
// goes. The text colour is one renderer-wide setting; a caller that draws in a colour
// other than index 0 sets index 0 again when it is done.
//
// Index of this file:
//   - glyph cells: levels, placement, shadow
//   - the cache
//   - the palette
//   - the renderer's state and operations
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "graphics/Image.h"
#include "platform/GlyphRasterizer.h"
#include "platform/Platform.h"

namespace orv {

// --- Glyph cells ---------------------------------------------------------------------

constexpr int GlyphCellWidth = 32;
constexpr int GlyphCellHeight = 40;

// One rendered character: 32 × 40 coverage bytes, row after row. A byte is 0
// (transparent) or 90..255. The baseline lies on row ascent + 2.
struct GlyphCell {
    std::array<uint8_t, GlyphCellWidth * GlyphCellHeight> coverage{};

    uint8_t at(int row, int column) const { return coverage[row * GlyphCellWidth + column]; }
    uint8_t& at(int row, int column) { return coverage[row * GlyphCellWidth + column]; }
};

// A rasteriser level (0..64) as a cell byte: 0 stays 0, anything else is lifted to
// min(255, 3 × level + 90), which makes the glyphs heavy and their edges crisp.
uint8_t glyphLevel(int level);

// Places a rasterised glyph in a fresh cell, its top row on cell row
// ascent − originY + 2 and its left edge on column originX; pixels outside the cell are
// dropped. Returns false, leaving `cell` alone, when there is no glyph: an empty bitmap,
// or one of 1280 bytes or more with its padded rows.
bool makeGlyphCell(const GlyphBitmap& bitmap, int ascent, GlyphCell& cell);

// The shadow of a glyph: each pixel (r, k) of rows 1..38 and columns 1..30 puts the mean
// of its four neighbours (itself not counted) one row lower. Rows 0 and 1 and columns 0
// and 31 stay 0.
void buildShadow(const GlyphCell& glyph, GlyphCell& shadow);

// --- The cache -----------------------------------------------------------------------

// Rendered characters in rendering order, searched from the first. Nothing is ever
// evicted: once full, further characters are rasterised each time they are drawn.
class GlyphCache {
public:
    static constexpr int Capacity = 1000;

    GlyphCache() : codes_(Capacity, 0), cells_(Capacity) {}

    // The cell of `code`, or null; valid until the next append or clear.
    const GlyphCell* find(uint32_t code) const;
    // Returns false, storing nothing, when the cache is full.
    bool append(uint32_t code, const GlyphCell& cell);
    void clear() { count_ = 0; }
    int count() const { return count_; }
    uint32_t codeAt(int index) const { return codes_[size_t(index)]; }

private:
    std::vector<uint32_t> codes_;
    std::vector<GlyphCell> cells_;
    int count_ = 0;
};

// The codes rendered ahead of time, in order: the hiragana, the katakana, the full-width
// digits and fourteen punctuation marks and common characters (194 requests).
std::vector<uint32_t> glyphCacheFillCodes();

// --- The palette ---------------------------------------------------------------------

// Colour values, red in the low byte; an index is taken modulo 8.
constexpr std::array<uint32_t, 8> TextPalette = {
    0xFFFFFF,  // 0 white
    0x008000,  // 1 green
    0x0000FF,  // 2 red
    0x800080,  // 3 purple
    0x00FFFF,  // 4 yellow
    0xFF0000,  // 5 blue
    0xFFFF00,  // 6 cyan
    0xC0C0C0,  // 7 silver
};

constexpr uint32_t textPaletteColour(int index) { return TextPalette[size_t(index) & 7]; }

// --- The renderer --------------------------------------------------------------------

struct GlyphRenderer {
    // Made by initGlyphRenderer; until then every character draws nothing.
    std::unique_ptr<GlyphRasterizer> rasterizer;
    // The settings FontName (UTF-8), FONTSIZE and FONTBold, applied before every
    // rasterisation. After changing them, refillGlyphCache.
    FontSpec font;

    GlyphCache cache;
    GlyphCell currentGlyph;
    GlyphCell currentShadow;
    // 32 × 40 work images: the coverage and shadow as grey pictures (the masks of the
    // two passes), black, and the text colour.
    Image coverageImage{GlyphCellWidth, GlyphCellHeight};
    Image shadowImage{GlyphCellWidth, GlyphCellHeight};
    Image blackImage{GlyphCellWidth, GlyphCellHeight};
    Image colourImage{GlyphCellWidth, GlyphCellHeight};
    // The colour last filled into colourImage (black, as the image starts).
    uint32_t currentColour = 0x000000;
    int ascent = 0;
};

// Sets the renderer up once at start-up: takes `rasterizer` (the FreeType one when
// null), applies `font`, reads the ascent, fills the cache ahead of time and selects
// colour index 0.
void initGlyphRenderer(GlyphRenderer& renderer, const FontSpec& font,
                       std::unique_ptr<GlyphRasterizer> rasterizer = nullptr);
// Empties the cache and renders the commonest characters into it. Called after any
// change of the font settings (face, size, bold, drawing method).
void refillGlyphCache(GlyphRenderer& renderer);

// Makes the character at `bytes` the current glyph: a Shift-JIS lead byte takes the next
// byte with it. A character without outline (a space) makes the glyph draw nothing.
void prepareGlyph(GlyphRenderer& renderer, const uint8_t* bytes);
// The same for a character code (a byte, or lead × 256 + trail).
void prepareGlyphCode(GlyphRenderer& renderer, uint32_t code);
// Draws the current glyph and its shadow into `target` with the cell's top-left corner
// at (x, y). It touches the 33 × 40 pixels from there; whatever of them lies outside the
// target is left out.
void drawGlyph(const GlyphRenderer& renderer, Image& target, int x, int y);
// drawGlyph into the screen buffer, then copies the 32 × 40 cell at (x, y) to the visible
// picture area (shown at the next refresh).
void drawGlyphAndShow(const GlyphRenderer& renderer, Image& screen, Platform& platform, int x, int y);

// Selects palette entry index mod 8; the colour image is refilled only when the colour
// changes.
void setTextColour(GlyphRenderer& renderer, int colourIndex);

// Draw a Shift-JIS text (up to its first 0 byte) in a colour into `target`, 12 pixels a
// byte. The k-th byte (from 1) that starts a character puts it at x0 + 12k, or, centred,
// at xc + 12k − 6n with n the text's length in bytes. Nothing is copied to the visible
// area.
void drawTextLeft(GlyphRenderer& renderer, std::string_view text, int x0, Image& target, int colourIndex, int y);
void drawTextCentred(GlyphRenderer& renderer, std::string_view text, int xc, Image& target, int colourIndex, int y);

// The speaker's name centred on x = 140 at y = 452 into the screen buffer; then copies
// the 160 × 32 plate at (70, 452) to the visible picture area.
void drawNamePlate(GlyphRenderer& renderer, Image& screen, Platform& platform, std::string_view name,
                   int colourIndex);

}  // namespace orv
