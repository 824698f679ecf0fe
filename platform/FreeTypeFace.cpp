#include "platform/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>

namespace orv {

// One FreeType library for each thread; every face holds it, so it is closed only after
// the last face.
struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// FreeType lets one library serve a single thread only; each thread that opens faces gets
// its own.
std::shared_ptr<FreeTypeLibrary> sharedLibrary() {
    static thread_local std::weak_ptr<FreeTypeLibrary> current;
    std::shared_ptr<FreeTypeLibrary> library = current.lock();
    if (!library) {
        library = std::make_shared<FreeTypeLibrary>();
        current = library;
    }
    return library;
}

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

std::unique_ptr<FreeTypeFace> FreeTypeFace::open(const FontChoice& choice) {
    std::shared_ptr<FreeTypeLibrary> library = sharedLibrary();
    if (!library->library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library->library, choice.file.c_str(), choice.index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    std::unique_ptr<FreeTypeFace> result(new FreeTypeFace());
    result->library_ = std::move(library);
    result->face_ = face;
    result->setPixelEm(24);
    return result;
}

FreeTypeFace::~FreeTypeFace() {
    if (face_) FT_Done_Face(asFace(face_));
}

void FreeTypeFace::setPixelEm(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == pixelEm_) return;
    if (FT_Set_Pixel_Sizes(asFace(face_), 0, FT_UInt(pixels)) != 0) return;
    pixelEm_ = pixels;
    readAscent();
}

// The Windows ascent of the face where it has one: that is the line top a face name
// written for Windows was laid out against. Otherwise the typographic ascender.
void FreeTypeFace::readAscent() {
    FT_Face face = asFace(face_);
    long units = face->ascender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWinAscent > 0)
        units = os2->usWinAscent;
    const long perEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    ascent_ = int((units * pixelEm_ + perEm / 2) / perEm);
}

bool FreeTypeFace::render(char32_t codePoint, bool embolden, RenderedGlyph& glyph) {
    FT_Face face = asFace(face_);
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codePoint));
    if (index == 0) return false;
    // Outlines only: embedded bitmaps would be two-level and ignore the em size.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (embolden) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = int((slot->advance.x + 32) >> 6);
    glyph.coverage.assign(size_t(glyph.width) * glyph.height, 0);
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph.width == 0 || glyph.height == 0;
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* source = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        std::memcpy(glyph.coverage.data() + size_t(y) * glyph.width, source, size_t(glyph.width));
    }
    return true;
}

}  // namespace orv
