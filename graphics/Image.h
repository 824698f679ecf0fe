// A 24-bit picture: 3 bytes per pixel in the order blue, green, red, rows addressed
// from the top. A colour value is a 24-bit number with red in the low byte.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Platform.h"

namespace orv {

// Red 0, green 255, blue 255: the colour that copyTransparentFrom leaves out.
constexpr uint32_t TransparentColour = 0xFFFF00;

struct PolygonVertex {
    int x = 0;
    int y = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height) { resize(width, height); }

    // Changes the size; the contents become black.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerRow() const { return width_ * 3; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Rows follow each other without padding, so data() is also the whole picture as
    // one run of byteCount() bytes.
    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * bytesPerRow(); }
    const uint8_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * bytesPerRow(); }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    size_t byteCount() const { return pixels_.size(); }

    PixelView view() const { return {pixels_.data(), width_, height_, bytesPerRow()}; }

    // Fills the rectangle (clipped to the image) with `colour` (red in the low byte).
    void fill(Rect area, uint32_t colour);
    void fillAll(uint32_t colour) { fill({0, 0, width_, height_}, colour); }
    // Fills the inside of the closed polygon, no outline drawn, clipped to the image.
    // A pixel is inside when its centre is, by the even-odd rule; so a polygon whose
    // corners lie on pixel corners covers exactly the pixels it encloses.
    void fillPolygon(std::span<const PolygonVertex> vertices, uint32_t colour);
    // Copies `sourceRect` of `source` to (destX, destY), clipped to both images.
    void copyFrom(const Image& source, Rect sourceRect, int destX, int destY);
    // As copyFrom, but source pixels of TransparentColour leave the target as it was.
    void copyTransparentFrom(const Image& source, Rect sourceRect, int destX, int destY);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Clips a copy of `sourceRect` (within a source of sourceWidth x sourceHeight) to
// (destX, destY) in a destination of destWidth x destHeight. Returns false when nothing
// remains; otherwise the rectangle and destination are adjusted in place.
bool clipCopy(Rect& sourceRect, int& destX, int& destY, int sourceWidth, int sourceHeight,
              int destWidth, int destHeight);

}  // namespace orv
