#include "graphics/Image.h"

#include <algorithm>
#include <cstring>

namespace orv {

void Image::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 3, 0);
}

void Image::fill(Rect area, uint32_t colour) {
    int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    int x1 = std::min(width_, area.x + area.width), y1 = std::min(height_, area.y + area.height);
    if (x0 >= x1 || y0 >= y1) return;
    const uint8_t blue = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, red = colour & 0xFF;
    for (int y = y0; y < y1; ++y) {
        uint8_t* p = row(y) + x0 * 3;
        for (int x = x0; x < x1; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

bool clipCopy(Rect& src, int& destX, int& destY, int sourceWidth, int sourceHeight, int destWidth,
              int destHeight) {
    if (src.x < 0) { destX -= src.x; src.width += src.x; src.x = 0; }
    if (src.y < 0) { destY -= src.y; src.height += src.y; src.y = 0; }
    if (destX < 0) { src.x -= destX; src.width += destX; destX = 0; }
    if (destY < 0) { src.y -= destY; src.height += destY; destY = 0; }
    src.width = std::min({src.width, sourceWidth - src.x, destWidth - destX});
    src.height = std::min({src.height, sourceHeight - src.y, destHeight - destY});
    return src.width > 0 && src.height > 0;
}

void Image::copyFrom(const Image& source, Rect sourceRect, int destX, int destY) {
    if (!clipCopy(sourceRect, destX, destY, source.width(), source.height(), width_, height_)) return;
    for (int y = 0; y < sourceRect.height; ++y) {
        std::memmove(row(destY + y) + destX * 3, source.row(sourceRect.y + y) + sourceRect.x * 3,
                     static_cast<size_t>(sourceRect.width) * 3);
    }
}

}  // namespace orv
