// Index of this file:
//   - faces and rendered characters kept between calls
//   - measuring
//   - drawing
#include "platform/TextDrawing.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/FreeTypeFace.h"
#include "platform/Utf8.h"

namespace orv {
namespace {

// --- Faces and rendered characters ---------------------------------------------------

struct ResolvedFace {
    FreeTypeFace* face = nullptr;
    bool embolden = false;
};

struct CachedGlyph {
    bool found = false;
    RenderedGlyph glyph;
};

class TextFonts {
public:
    // The face for a style at the style's size; a null face when none can be had.
    ResolvedFace resolve(const TextStyle& style) {
        auto key = std::make_pair(style.faceNameUtf8, style.bold);
        auto known = resolved_.find(key);
        if (known == resolved_.end()) known = resolved_.emplace(key, open(style)).first;
        ResolvedFace face = known->second;
        if (face.face) face.face->setPixelEm(style.pixelHeight);
        return face;
    }

    const CachedGlyph& glyph(const ResolvedFace& face, char32_t codePoint) {
        // A long backlog session shows many characters; past this many the kept ones are
        // dropped and rendered again as they come.
        constexpr size_t MaximumKept = 8192;
        GlyphKey key{face.face, face.face->pixelEm(), face.embolden, codePoint};
        auto kept = glyphs_.find(key);
        if (kept != glyphs_.end()) return kept->second;
        if (glyphs_.size() >= MaximumKept) glyphs_.clear();
        CachedGlyph rendered;
        rendered.found = face.face->render(codePoint, face.embolden, rendered.glyph);
        return glyphs_.emplace(key, std::move(rendered)).first->second;
    }

private:
    struct GlyphKey {
        const FreeTypeFace* face;
        int pixelEm;
        bool embolden;
        char32_t codePoint;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& key) const {
            size_t hash = std::hash<const void*>()(key.face);
            hash = hash * 31 + size_t(key.pixelEm);
            hash = hash * 31 + size_t(key.embolden);
            return hash * 1000003 + size_t(key.codePoint);
        }
    };

    ResolvedFace open(const TextStyle& style) {
        std::optional<FontChoice> choice = chooseFont(style.faceNameUtf8, style.bold);
        if (!choice) return {};
        auto fileKey = std::make_pair(choice->file, choice->index);
        auto openFace = faces_.find(fileKey);
        if (openFace == faces_.end()) openFace = faces_.emplace(fileKey, FreeTypeFace::open(*choice)).first;
        return {openFace->second.get(), style.bold && !choice->boldFace};
    }

    std::map<std::pair<std::string, bool>, ResolvedFace> resolved_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FreeTypeFace>> faces_;
    std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphs_;
};

// One set a thread: a tool may run engines on several threads at once (the route
// explorer), and the faces and the glyph cache are not for sharing between them.
TextFonts& textFonts() {
    static thread_local TextFonts fonts;
    return fonts;
}

// A character the face lacks still takes room, so that the rest of the line stays put.
int missingAdvance(const ResolvedFace& face) { return std::max(1, face.face->pixelEm() / 2); }

// --- Drawing -------------------------------------------------------------------------

uint8_t blendTowards(uint8_t under, uint8_t over, uint8_t coverage) {
    return uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
}

void blendGlyph(Image& target, int left, int top, const RenderedGlyph& glyph, const uint8_t bgr[3]) {
    const int x0 = std::max(0, -left), x1 = std::min(glyph.width, target.width() - left);
    const int y0 = std::max(0, -top), y1 = std::min(glyph.height, target.height() - top);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* coverage = glyph.coverage.data() + size_t(y) * glyph.width;
        uint8_t* pixel = target.row(top + y) + size_t(left + x0) * 3;
        for (int x = x0; x < x1; ++x, pixel += 3) {
            const uint8_t c = coverage[x];
            if (c == 0) continue;
            for (int k = 0; k < 3; ++k) pixel[k] = blendTowards(pixel[k], bgr[k], c);
        }
    }
}

}  // namespace

int measureText(const TextStyle& style, std::string_view textUtf8) {
    ResolvedFace face = textFonts().resolve(style);
    if (!face.face) return 0;
    int width = 0;
    for (char32_t c : decodeUtf8(textUtf8)) {
        const CachedGlyph& glyph = textFonts().glyph(face, c);
        width += glyph.found ? glyph.glyph.advance : missingAdvance(face);
    }
    return width;
}

int textAscent(const TextStyle& style) {
    ResolvedFace face = textFonts().resolve(style);
    return face.face ? face.face->ascentPixels() : 0;
}

void drawText(Image& target, int x, int y, const TextStyle& style, uint32_t colour, std::string_view textUtf8) {
    ResolvedFace face = textFonts().resolve(style);
    if (!face.face || target.empty()) return;
    const uint8_t bgr[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    const int baseline = y + face.face->ascentPixels();
    int pen = x;
    for (char32_t c : decodeUtf8(textUtf8)) {
        const CachedGlyph& glyph = textFonts().glyph(face, c);
        if (!glyph.found) {
            pen += missingAdvance(face);
            continue;
        }
        blendGlyph(target, pen + glyph.glyph.left, baseline - glyph.glyph.top, glyph.glyph, bgr);
        pen += glyph.glyph.advance;
    }
}

}  // namespace orv
