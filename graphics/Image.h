// A 24-bit picture: 3 bytes per pixel in the order blue, green, red, rows addressed
// from the top. A colour value is a 24-bit number with red in the low byte.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace orv {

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

    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * bytesPerRow(); }
    const uint8_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * bytesPerRow(); }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    size_t byteCount() const { return pixels_.size(); }

    PixelView view() const { return {pixels_.data(), width_, height_, bytesPerRow()}; }

    // Fills the rectangle (clipped to the image) with `colour` (red in the low byte).
    void fill(Rect area, uint32_t colour);
    void fillAll(uint32_t colour) { fill({0, 0, width_, height_}, colour); }
    // Copies `sourceRect` of `source` to (destX, destY), clipped to both images.
    void copyFrom(const Image& source, Rect sourceRect, int destX, int destY);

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
