/*
 * Turns one Shift-JIS character into a padded bitmap of 0..64 coverage levels. Choosing a font
 * looks up an installed face, opens it unless it is already open, and sets its em in pixels.
 * Rasterising then decodes the code to Unicode, has that face render 256 levels into a buffer
 * reused between calls, and rescales them row by row. Ascent and glyphs therefore follow the font
 * applied last.
 */
#include "platform/GlyphRasterizer.h"

#include <iconv.h>

#include <algorithm>

#include "platform/FreeTypeFace.h"

namespace orv {

// Adding 36, half the divisor, rounds to the nearest pixel: 14 pt gives (1344 + 36) / 72 = 19.
// Sizes below 1 count as 1 pt.
int pointsToPixels(int points) { return (std::max(1, points) * 96 + 36) / 72; }

namespace {

// Shift-JIS codes to Unicode through one iconv descriptor kept open: converting is on
// the path of every uncached character.
class SjisDecoder {
public:
    SjisDecoder() : descriptor_(iconv_open("UTF-32LE", "CP932")) {}
    ~SjisDecoder() {
        if (valid()) iconv_close(descriptor_);
    }
    SjisDecoder(const SjisDecoder&) = delete;
    SjisDecoder& operator=(const SjisDecoder&) = delete;

    bool decode(uint32_t code, char32_t& codePoint) {
        if (!valid() || code == 0 || code > 0xFFFF) return false;
        char input[2];
        size_t inputLength = 0;
        // The lead byte goes first: 0x82A0 becomes 82 A0, while 0x41 stays a single byte.
        if (code > 0xFF) input[inputLength++] = char(code >> 8);
        input[inputLength++] = char(code & 0xFF);
        unsigned char output[8];
        char* in = input;
        char* out = reinterpret_cast<char*>(output);
        size_t inLeft = inputLength, outLeft = sizeof output;
        // Returns the descriptor to its initial state, so an earlier failed conversion cannot
        // affect this one.
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        // Exactly one UTF-32 unit must come out, with all input used; anything else is no single
        // character.
        if (iconv(descriptor_, &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0 ||
            sizeof output - outLeft != 4)
            return false;
        codePoint = char32_t(output[0]) | char32_t(output[1]) << 8 | char32_t(output[2]) << 16 |
                    char32_t(output[3]) << 24;
        return true;
    }

private:
    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t descriptor_;
};

// FreeType's 256 levels onto the 0..64 scale, rounded to the nearest level.
uint8_t toSixtyFourLevels(uint8_t coverage) { return uint8_t((coverage * 64 + 127) / 255); }

class FreeTypeGlyphRasterizer final : public GlyphRasterizer {
public:
    FreeTypeGlyphRasterizer() { apply(FontSpec{}); }

    void setFont(const FontSpec& font) override {
        // Without an open face the lookup runs again even for the same font.
        if (font == applied_ && face_) return;
        apply(font);
    }

    int ascent() override { return face_ ? face_->ascentPixels() : 0; }

    bool rasterize(uint32_t code, GlyphBitmap& bitmap) override {
        bitmap = GlyphBitmap{};
        char32_t codePoint = 0;
        if (!face_ || !decoder_.decode(code, codePoint)) return false;
        if (!face_->render(codePoint, embolden_, rendered_)) return false;
        // A blank renders successfully but has no pixels, so the caller gets false and an empty
        // bitmap.
        if (rendered_.width == 0 || rendered_.height == 0) return false;
        bitmap.blackBoxWidth = rendered_.width;
        bitmap.blackBoxHeight = rendered_.height;
        bitmap.originX = rendered_.left;
        bitmap.originY = rendered_.top;
        // Rounds up to a multiple of 4: a width of 5 gives rows of 8 bytes, the last 3 staying 0.
        bitmap.bytesPerRow = (rendered_.width + 3) & ~3;
        bitmap.levels.assign(bitmap.byteCount(), 0);
        for (int y = 0; y < rendered_.height; ++y)
            for (int x = 0; x < rendered_.width; ++x)
                bitmap.levels[size_t(y) * bitmap.bytesPerRow + x] =
                    toSixtyFourLevels(rendered_.coverage[size_t(y) * rendered_.width + x]);
        return true;
    }

private:
    void apply(const FontSpec& font) {
        applied_ = font;
        std::optional<FontChoice> choice = chooseFont(font.faceNameUtf8, font.bold);
        if (!choice) {
            face_.reset();
            return;
        }
        // A change of size alone keeps the open face; only another file or face index opens a new
        // one.
        if (!face_ || choice->file != openFile_ || choice->index != openIndex_) {
            face_ = FreeTypeFace::open(*choice);
            openFile_ = choice->file;
            openIndex_ = choice->index;
        }
        // A face that is bold itself must not be thickened a second time.
        embolden_ = font.bold && !choice->boldFace;
        if (face_) face_->setPixelEm(pointsToPixels(font.pointSize));
    }

    FontSpec applied_;
    std::unique_ptr<FreeTypeFace> face_;
    std::string openFile_;
    int openIndex_ = 0;
    bool embolden_ = false;
    SjisDecoder decoder_;
    RenderedGlyph rendered_;
};

}  // namespace

std::unique_ptr<GlyphRasterizer> makeGlyphRasterizer() { return std::make_unique<FreeTypeGlyphRasterizer>(); }

}  // namespace orv
