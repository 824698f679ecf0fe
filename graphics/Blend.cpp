// The row and whole-image blends: argument checks and the walk over rows, with the byte
// loops themselves in the kernels picked for this processor.
#include "graphics/Blend.h"

#include <algorithm>

#include "graphics/BlendKernels.h"

namespace orv {

namespace {

// At the starting level of 256, blendRowsAtLevel gives b unchanged, since (b × 256 + a × 0) >> 8
// is b. All callers share this one value, so a level stays in force for whoever blends next.
int currentLevel = 256;

int clampLevel(int level) { return std::clamp(level, 0, 256); }

// A count of zero or less becomes 0 bytes before the cast to size_t, where -1 would turn into an
// enormous length.
size_t groupBytes(int groups) { return groups > 0 ? size_t(groups) * BlendGroupBytes : 0; }

// Calls `body(rowOffsetA, ..., byteCount)` for every row of the area the images share;
// when they share their whole size the picture is one run of bytes and one call does.
template <typename Body>
void forCommonRows(std::initializer_list<const Image*> images, Body body) {
    // The first image seeds the common size, so the list must not be empty.
    int width = images.begin()[0]->width(), height = images.begin()[0]->height();
    bool sameSize = true;
    for (const Image* image : images) {
        sameSize = sameSize && image->width() == width && image->height() == height;
        width = std::min(width, image->width());
        height = std::min(height, image->height());
    }
    if (width <= 0 || height <= 0) return;
    if (sameSize) {
        // The single call covers y = 0 and all the bytes, 1,440,000 for 800x600, which relies on
        // an image's rows lying one after another without padding.
        body(0, size_t(width) * height * 3);
        return;
    }
    for (int y = 0; y < height; ++y) body(y, size_t(width) * 3);
}

}  // namespace

void setBlendLevel(int level) { currentLevel = clampLevel(level); }

void blendRowsAtLevel(const uint8_t* a, const uint8_t* b, int groups, uint8_t* out) {
    activeBlendKernels().blendLevel(a, b, groupBytes(groups), currentLevel, out);
}

void blendRowsLevel(const uint8_t* a, const uint8_t* b, int groups, int level, uint8_t* out) {
    activeBlendKernels().blendLevel(a, b, groupBytes(groups), clampLevel(level), out);
}

void maskBlendRow(const uint8_t* a, const uint8_t* b, int groups, const uint8_t* mask, uint8_t* out) {
    // This kernel counts groups rather than bytes, so groupBytes does not apply and the sign is
    // checked here, before the cast.
    if (groups > 0) activeBlendKernels().maskBlendGroups(a, b, mask, size_t(groups), out);
}

void blendImages(const Image& a, const Image& b, int level, Image& out) {
    const BlendKernels& kernels = activeBlendKernels();
    level = clampLevel(level);
    // The kernel weights its second input by the level.
    forCommonRows({&a, &b, &out}, [&](int y, size_t bytes) {
        // The inputs are passed swapped so that level 256 gives a and level 0 gives b, the reverse
        // of the row functions.
        kernels.blendLevel(b.row(y), a.row(y), bytes, level, out.row(y));
    });
}

void scaleImage(const Image& source, Image& destination, int level) {
    const BlendKernels& kernels = activeBlendKernels();
    level = clampLevel(level);
    forCommonRows({&source, &destination}, [&](int y, size_t bytes) {
        kernels.scale(source.row(y), bytes, level, destination.row(y));
    });
}

void blendTile(const Image& previous, const Image& screen, int x, int y, int level, Image& work) {
    int right = std::min({previous.width(), screen.width(), work.width()});
    int bottom = std::min({previous.height(), screen.height(), work.height()});
    int left = std::max(x, 0), top = std::max(y, 0);
    // The sum is taken in 64 bits because x + 80 could overflow an int. A tile at x = -30 gets
    // left 0 and right 50, so its visible 50 columns are drawn.
    right = int(std::min<int64_t>(right, int64_t(x) + BlendTileWidth));
    bottom = int(std::min<int64_t>(bottom, int64_t(y) + BlendTileHeight));
    // A tile wholly outside leaves here, before right - left could go negative and be cast to a
    // huge byte count.
    if (left >= right || top >= bottom) return;
    const BlendKernels& kernels = activeBlendKernels();
    level = clampLevel(level);
    size_t offset = size_t(left) * 3, bytes = size_t(right - left) * 3;
    for (int row = top; row < bottom; ++row)
        kernels.blendLevel(screen.row(row) + offset, previous.row(row) + offset, bytes, level, work.row(row) + offset);
}

void maskBlendImages(const Image& previous, const Image& screen, const Image& mask, Image& work) {
    const BlendKernels& kernels = activeBlendKernels();
    forCommonRows({&previous, &screen, &mask, &work}, [&](int y, size_t bytes) {
        // Where the mask is 0 the previous picture still loses a little: 200 becomes (200 × 255)
        // >> 8 = 199.
        kernels.maskBlendBytes(previous.row(y), screen.row(y), mask.row(y), bytes, work.row(y));
    });
}

}  // namespace orv
