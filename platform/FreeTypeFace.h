// One FreeType face at one pixel size: the shared rendering under the glyph rasteriser
// and plain text drawing. Only platform/ code includes this header; the engine sees
// FreeType through GlyphRasterizer.h and TextDrawing.h alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/FontCatalog.h"

namespace orv {

struct FreeTypeLibrary;

// A glyph as FreeType renders it: 256 coverage levels, rows without padding.
struct RenderedGlyph {
    int width = 0;
    int height = 0;
    int left = 0;     // black box's left edge, from the pen position
    int top = 0;      // black box's top edge, above the baseline
    int advance = 0;  // pen advance in whole pixels
    std::vector<uint8_t> coverage;  // width × height bytes, 0..255
};

class FreeTypeFace {
public:
    // Opens the choice's face; null when FreeType cannot read the file.
    static std::unique_ptr<FreeTypeFace> open(const FontChoice& choice);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    // Sets the em to `pixels` (at least 1); cheap when the size is unchanged.
    void setPixelEm(int pixels);
    int pixelEm() const { return pixelEm_; }
    // The font's ascent at the current size in whole pixels, the distance from the top
    // of a line to its baseline.
    int ascentPixels() const { return ascent_; }
    // Renders one character anti-aliased, widened by synthetic bold when `embolden` is
    // set. Returns false when the face has no glyph for it. A blank (a space) succeeds
    // with an empty black box and its advance.
    bool render(char32_t codePoint, bool embolden, RenderedGlyph& glyph);

private:
    FreeTypeFace() = default;
    void readAscent();

    std::shared_ptr<FreeTypeLibrary> library_;
    void* face_ = nullptr;  // FT_Face, kept opaque so that this header needs no FreeType
    int pixelEm_ = 0;
    int ascent_ = 0;
};

}  // namespace orv
