// Index of this file:
//   - set-up
//   - preparing a character
//   - drawing: the shadow pass and the glyph pass
//   - colours and strings
#include "text/GlyphRenderer.h"

#include <algorithm>

#include "graphics/Blend.h"

namespace orv {
namespace {

bool isLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Each coverage byte as a grey pixel, so that the image serves as a mask for all three
// bytes of a pixel.
void fillGreyImage(const GlyphCell& cell, Image& image) {
    for (int r = 0; r < GlyphCellHeight; ++r) {
        uint8_t* pixel = image.row(r);
        for (int k = 0; k < GlyphCellWidth; ++k, pixel += 3) pixel[0] = pixel[1] = pixel[2] = cell.at(r, k);
    }
}

// Rasterises `code` into a cell; false when there is no glyph.
bool rasteriseGlyph(GlyphRenderer& renderer, uint32_t code, GlyphCell& cell) {
    GlyphBitmap bitmap;
    renderer.ascent = renderer.rasterizer->ascent();
    if (!renderer.rasterizer->rasterize(code, bitmap)) return false;
    return makeGlyphCell(bitmap, renderer.ascent, cell);
}

// --- Drawing -------------------------------------------------------------------------

constexpr int CellRowBytes = GlyphCellWidth * 3;
constexpr int CellRowGroups = CellRowBytes / 8;

// One masked pass of a cell row onto the target row at pixel x, for a row that lies
// wholly inside the target.
void blendCellRow(uint8_t* targetRow, int x, const uint8_t* over, const uint8_t* mask) {
    uint8_t* at = targetRow + size_t(x) * 3;
    maskBlendRow(at, over, CellRowGroups, mask, at);
}

// The same for a row that reaches past the target's left or right edge: the groups are
// still counted from the cell's own left edge, and only the bytes inside are written.
void blendCellRowClipped(uint8_t* targetRow, int targetWidth, int x, const uint8_t* over, const uint8_t* mask) {
    for (int group = 0; group < CellRowGroups; ++group) {
        const uint8_t* groupMask = mask + group * 8;
        if (std::all_of(groupMask, groupMask + 8, [](uint8_t m) { return m == 0; })) continue;
        for (int i = group * 8; i < group * 8 + 8; ++i) {
            const int column = x + i / 3;
            if (column < 0 || column >= targetWidth) continue;
            uint8_t& under = targetRow[size_t(column) * 3 + i % 3];
            under = uint8_t((under * (255 - mask[i]) + over[i] * mask[i]) >> 8);
        }
    }
}

void maskedPass(Image& target, int x, int y, const Image& over, const Image& mask) {
    const bool inside = x >= 0 && x + GlyphCellWidth <= target.width();
    for (int r = 0; r < GlyphCellHeight; ++r) {
        const int row = y + r;
        if (row < 0 || row >= target.height()) continue;
        if (inside)
            blendCellRow(target.row(row), x, over.row(r), mask.row(r));
        else
            blendCellRowClipped(target.row(row), target.width(), x, over.row(r), mask.row(r));
    }
}

}  // namespace

// --- Set-up --------------------------------------------------------------------------

void initGlyphRenderer(GlyphRenderer& renderer, const FontSpec& font, std::unique_ptr<GlyphRasterizer> rasterizer) {
    renderer.rasterizer = rasterizer ? std::move(rasterizer) : makeGlyphRasterizer();
    renderer.font = font;
    renderer.rasterizer->setFont(renderer.font);
    renderer.ascent = renderer.rasterizer->ascent();
    renderer.blackImage.fillAll(0x000000);
    refillGlyphCache(renderer);
    // Index 1 first, so that index 0 is a change whatever colour the image held.
    setTextColour(renderer, 1);
    setTextColour(renderer, 0);
}

// --- Preparing -----------------------------------------------------------------------

void prepareGlyph(GlyphRenderer& renderer, const uint8_t* bytes) {
    const uint32_t code = isLeadByte(bytes[0]) ? uint32_t(bytes[0]) * 256 + bytes[1] : bytes[0];
    prepareGlyphCode(renderer, code);
}

void prepareGlyphCode(GlyphRenderer& renderer, uint32_t code) {
    std::fill(renderer.coverageImage.data(), renderer.coverageImage.data() + renderer.coverageImage.byteCount(), 0);
    std::fill(renderer.shadowImage.data(), renderer.shadowImage.data() + renderer.shadowImage.byteCount(), 0);
    if (!renderer.rasterizer) return;
    renderer.rasterizer->setFont(renderer.font);
    if (const GlyphCell* cached = renderer.cache.find(code)) {
        renderer.currentGlyph = *cached;
    } else {
        GlyphCell cell;
        // No outline: the images stay black and the character draws nothing.
        if (!rasteriseGlyph(renderer, code, cell)) return;
        renderer.currentGlyph = cell;
        renderer.cache.append(code, cell);
    }
    buildShadow(renderer.currentGlyph, renderer.currentShadow);
    fillGreyImage(renderer.currentGlyph, renderer.coverageImage);
    fillGreyImage(renderer.currentShadow, renderer.shadowImage);
}

// --- Drawing -------------------------------------------------------------------------

void drawGlyph(const GlyphRenderer& renderer, Image& target, int x, int y) {
    // The shadow goes down first, so that where it reaches under the glyph's own
    // strokes the glyph covers it.
    maskedPass(target, x + 1, y, renderer.blackImage, renderer.shadowImage);
    maskedPass(target, x, y, renderer.colourImage, renderer.coverageImage);
}

void drawGlyphAndShow(const GlyphRenderer& renderer, Image& screen, Platform& platform, int x, int y) {
    drawGlyph(renderer, screen, x, y);
    platform.copyToPictureArea(screen.view(), {x, y, GlyphCellWidth, GlyphCellHeight}, x, y);
}

// --- Colours and strings -------------------------------------------------------------

void setTextColour(GlyphRenderer& renderer, int colourIndex) {
    const uint32_t colour = textPaletteColour(colourIndex);
    if (colour == renderer.currentColour) return;
    renderer.colourImage.fillAll(colour);
    renderer.currentColour = colour;
}

namespace {

// Calls draw(characterBytes, k) for each character, k its first byte's index from 1.
// A byte of 0x80 or above takes the next byte with it when there is one.
template <typename Draw>
void forEachCharacter(std::string_view text, Draw draw) {
    const size_t length = std::min(text.size(), text.find('\0'));
    size_t k = 1;
    while (k <= length) {
        const uint8_t first = uint8_t(text[k - 1]);
        const bool pair = first >= 0x80 && k < length;
        const uint8_t character[2] = {first, pair ? uint8_t(text[k]) : uint8_t(0)};
        draw(character, int(k));
        k += pair ? 2 : 1;
    }
}

int textLength(std::string_view text) { return int(std::min(text.size(), text.find('\0'))); }

}  // namespace

void drawTextLeft(GlyphRenderer& renderer, std::string_view text, int x0, Image& target, int colourIndex, int y) {
    setTextColour(renderer, colourIndex);
    forEachCharacter(text, [&](const uint8_t* character, int k) {
        prepareGlyph(renderer, character);
        drawGlyph(renderer, target, x0 + 12 * k, y);
    });
}

void drawTextCentred(GlyphRenderer& renderer, std::string_view text, int xc, Image& target, int colourIndex, int y) {
    setTextColour(renderer, colourIndex);
    const int n = textLength(text);
    forEachCharacter(text, [&](const uint8_t* character, int k) {
        prepareGlyph(renderer, character);
        drawGlyph(renderer, target, xc + 12 * k - 6 * n, y);
    });
}

void drawNamePlate(GlyphRenderer& renderer, Image& screen, Platform& platform, std::string_view name,
                   int colourIndex) {
    constexpr int PlateCentreX = 140, PlateY = 452, PlateX = 70, PlateWidth = 160, PlateHeight = 32;
    drawTextCentred(renderer, name, PlateCentreX, screen, colourIndex, PlateY);
    platform.copyToPictureArea(screen.view(), {PlateX, PlateY, PlateWidth, PlateHeight}, PlateX, PlateY);
}

}  // namespace orv
