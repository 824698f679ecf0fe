// Hand-made rasteriser bitmaps for the glyph renderer's tests.
#pragma once

#include <functional>

#include "platform/GlyphRasterizer.h"

namespace orv {

// A bitmap of the given levels, rows padded to 4 bytes as the real rasteriser pads them.
inline GlyphBitmap makeBitmap(int width, int height, int originX, int originY,
                              const std::function<uint8_t(int, int)>& level) {
    GlyphBitmap bitmap;
    bitmap.blackBoxWidth = width;
    bitmap.blackBoxHeight = height;
    bitmap.originX = originX;
    bitmap.originY = originY;
    bitmap.bytesPerRow = (width + 3) & ~3;
    bitmap.levels.assign(bitmap.byteCount(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.levels[size_t(y) * bitmap.bytesPerRow + x] = level(x, y);
    return bitmap;
}

}  // namespace orv
