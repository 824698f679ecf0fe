// Masked drawing of characters, overlays and interface parts. The clipping follows the
// rules the game's layouts were made for; positions are computed in 64 bits so that no
// script value can overflow them.
#include <algorithm>

#include "graphics/Blend.h"
#include "graphics/BlendKernels.h"

namespace orv {

namespace {

// One row of a masked draw of `pixels` pixels into `target` in place: whole groups of
// 8 pixels (3 groups of bytes) with the group rule, then the rest byte by byte.
void drawMaskedRow(const BlendKernels& kernels, uint8_t* target, const uint8_t* picture, const uint8_t* mask,
                   int64_t pixels) {
    size_t wholeBytes = size_t(pixels / 8) * 24;
    kernels.maskBlendGroups(target, picture, mask, wholeBytes / BlendGroupBytes, target);
    size_t restBytes = size_t(pixels % 8) * 3;
    kernels.maskBlendBytes(target + wholeBytes, picture + wholeBytes, mask + wholeBytes, restBytes,
                           target + wholeBytes);
}

}  // namespace

void drawSprite(Image& target, const Image& source, int y, int x, const Image& mask) {
    const int64_t targetWidth = target.width(), targetHeight = target.height();
    // A mask smaller than its picture limits what can be drawn.
    int64_t width = std::min(source.width(), mask.width()), height = std::min(source.height(), mask.height());
    int64_t left = x, top = y, sourceX = 0, sourceY = 0;
    if (left < 0) {
        width += left;
        sourceX = -left;
        left = 0;
    }
    if (top < 0) {
        height += top;
        sourceY = -top;
        top = 0;
    }
    if (left >= targetWidth || top > targetHeight || height <= 0 || width <= 0) return;
    width = std::min(width, targetWidth - left);
    height = std::min(height, targetHeight - top);
    const BlendKernels& kernels = activeBlendKernels();
    for (int64_t i = 0; i < height; ++i) {
        drawMaskedRow(kernels, target.row(int(top + i)) + left * 3, source.row(int(sourceY + i)) + sourceX * 3,
                      mask.row(int(sourceY + i)) + sourceX * 3, width);
    }
}

void drawSideMasked(Image& target, int x, const Image& source, int y) {
    const int64_t targetWidth = target.width(), targetHeight = target.height();
    const int64_t pictureWidth = source.width() / 2;
    int64_t height = source.height(), top = y, sourceY = 0;
    if (top < 0) {
        sourceY = -top;
        height += top;
        top = 0;
    }
    int64_t visible = pictureWidth, sourceX = 0, left = std::max<int64_t>(x, 0);
    if (x < 0) {
        visible = pictureWidth + x;
        sourceX = -int64_t(x);
    }
    if (left >= targetWidth || top > targetHeight || height < 1 || visible < 1) return;
    if (pictureWidth + x > targetWidth) visible = targetWidth - left;
    height = std::min(height, targetHeight - top);
    const BlendKernels& kernels = activeBlendKernels();
    for (int64_t i = 0; i < height; ++i) {
        const uint8_t* picture = source.row(int(sourceY + i)) + sourceX * 3;
        drawMaskedRow(kernels, target.row(int(top + i)) + left * 3, picture, picture + pictureWidth * 3, visible);
    }
}

void drawStackedMasked(Image& target, int x, const Image& source, int y) {
    const int64_t width = source.width(), height = source.height() / 2;
    if (int64_t(x) + width > target.width() || int64_t(y) + height > target.height() || x < 0 || y < 0) return;
    const size_t groups = size_t(width) * 3 / BlendGroupBytes;
    const BlendKernels& kernels = activeBlendKernels();
    for (int64_t r = 0; r < height; ++r) {
        uint8_t* row = target.row(int(y + r)) + int64_t(x) * 3;
        kernels.maskBlendGroups(row, source.row(int(r)), source.row(int(height + r)), groups, row);
    }
}

}  // namespace orv
