/*
 * Holds the pixel work of a picture: sizing, filling, copying and polygon painting. Both copies
 * first pass through one clipping function, which keeps source and destination in step, and then
 * pick a direction that is safe when an image is copied onto itself. Polygons are cut into one-row
 * rectangles that go through the ordinary fill, so they store colours the same way.
 */
#include "graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv {

void Image::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The cast comes first so that the product is computed in size_t, not int. Every byte is
    // rewritten, so resizing to the same size also clears the picture.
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

// Each cut at the left or top moves both positions by the same amount, so the offset between them
// stays. With src.x -2, width 10 and destX -3, the first step gives destX -1 and width 8, the next
// src.x 1, width 7 and destX 0. The arguments are changed even when the result is false.
bool clipCopy(Rect& src, int& destX, int& destY, int sourceWidth, int sourceHeight, int destWidth,
              int destHeight) {
    if (src.x < 0) { destX -= src.x; src.width += src.x; src.x = 0; }
    if (src.y < 0) { destY -= src.y; src.height += src.y; src.y = 0; }
    if (destX < 0) { src.x -= destX; src.width += destX; destX = 0; }
    if (destY < 0) { src.y -= destY; src.height += destY; destY = 0; }
    // The right and bottom limits may come out negative when a start lies beyond an edge; the
    // final test catches that.
    src.width = std::min({src.width, sourceWidth - src.x, destWidth - destX});
    src.height = std::min({src.height, sourceHeight - src.y, destHeight - destY});
    return src.width > 0 && src.height > 0;
}

void Image::copyFrom(const Image& source, Rect sourceRect, int destX, int destY) {
    if (!clipCopy(sourceRect, destX, destY, source.width(), source.height(), width_, height_)) return;
    // Within one image a copy downwards must start at the bottom so that no row is
    // overwritten before it has been read.
    bool bottomUp = &source == this && destY > sourceRect.y;
    for (int i = 0; i < sourceRect.height; ++i) {
        int y = bottomUp ? sourceRect.height - 1 - i : i;
        // Within one image, source and target may overlap in the same row, which memmove allows.
        std::memmove(row(destY + y) + destX * 3, source.row(sourceRect.y + y) + sourceRect.x * 3,
                     static_cast<size_t>(sourceRect.width) * 3);
    }
}

void Image::copyTransparentFrom(const Image& source, Rect sourceRect, int destX, int destY) {
    if (!clipCopy(sourceRect, destX, destY, source.width(), source.height(), width_, height_)) return;
    bool bottomUp = &source == this && destY > sourceRect.y;
    // Pixels move one at a time here, so a shift to the right within a row must start at the right
    // end, or pixels would be overwritten before they are read.
    bool rightToLeft = &source == this && destX > sourceRect.x;
    for (int i = 0; i < sourceRect.height; ++i) {
        int y = bottomUp ? sourceRect.height - 1 - i : i;
        const uint8_t* from = source.row(sourceRect.y + y) + sourceRect.x * 3;
        uint8_t* to = row(destY + y) + destX * 3;
        for (int j = 0; j < sourceRect.width; ++j) {
            int x = rightToLeft ? sourceRect.width - 1 - j : j;
            const uint8_t* pixel = from + x * 3;
            // Stored blue, green, red: the transparent colour is 255, 255, 0.
            if (pixel[0] == 0xFF && pixel[1] == 0xFF && pixel[2] == 0x00) continue;
            std::memmove(to + x * 3, pixel, 3);
        }
    }
}

void Image::fillPolygon(std::span<const PolygonVertex> vertices, uint32_t colour) {
    if (vertices.size() < 3 || empty()) return;
    int top = vertices[0].y, bottom = vertices[0].y;
    for (const PolygonVertex& v : vertices) {
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    top = std::max(top, 0);
    // The lowest vertex row is excluded, since the last centre inside lies half a row above it.
    bottom = std::min(bottom, height_);
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        double centre = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < vertices.size(); ++i) {
            const PolygonVertex& a = vertices[i];
            const PolygonVertex& b = vertices[(i + 1) % vertices.size()];
            // Vertices lie on whole rows and the sample on a half row, so no edge
            // ever passes exactly through it and horizontal edges drop out.
            if ((a.y < centre) == (b.y < centre)) continue;
            // For an edge from (0, 0) to (4, 2), row 0 has its centre at 0.5 and the crossing at x
            // = 1.
            crossings.push_back(a.x + (centre - a.y) * (b.x - a.x) / double(b.y - a.y));
        }
        // A closed outline crosses a row's centre line an even number of times, so the sorted
        // crossings pair up as entry and exit.
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre x + 0.5 lies in [left, right).
            double left = std::ceil(crossings[i] - 0.5), right = std::ceil(crossings[i + 1] - 0.5);
            // Clamping before the conversion keeps far-off crossings within int range. Crossings
            // at 2 and 5 paint columns 2 to 4.
            int x0 = static_cast<int>(std::clamp(left, 0.0, double(width_)));
            int x1 = static_cast<int>(std::clamp(right, 0.0, double(width_)));
            if (x1 > x0) fill({x0, y, x1 - x0, 1}, colour);
        }
    }
}

}  // namespace orv
