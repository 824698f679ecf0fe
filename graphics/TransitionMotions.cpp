// The transition kinds that move or resample the pictures: closing doors, the push, the
// mosaic, the zoom and the two slides.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/TransitionKinds.h"

namespace orv::transitions {
namespace {

constexpr int Width = PictureWidth;
constexpr int Height = PictureHeight;
constexpr int RowBytes = Width * 3;
constexpr int RowGroups = RowBytes / 8;

void finish(Engine& engine) {
    showWhole(engine, engine.ScreenBuffer);
    refreshPicture(engine);
}

// --- Mosaic --------------------------------------------------------------------------

constexpr std::array<int, 10> MosaicBlocks = {2, 3, 4, 6, 8, 12, 16, 20, 28, 40};

// Every block of `block` pixels square (the last ones clipped at the edges) takes the
// colour of its top-left pixel in `source`.
void showMosaic(Engine& engine, const Image& source, int block) {
    Image& work = engine.WorkBuffer;
    for (int top = 0; top < Height; top += block) {
        const uint8_t* from = source.row(top);
        uint8_t* first = work.row(top);
        for (int left = 0; left < Width; left += block) {
            const uint8_t* pixel = from + 3 * left;
            for (int x = left; x < std::min(left + block, Width); ++x) std::memcpy(first + 3 * x, pixel, 3);
        }
        for (int y = top + 1; y < std::min(top + block, Height); ++y) std::memcpy(work.row(y), first, RowBytes);
    }
    showWhole(engine, work);
    refreshPicture(engine);
}

// --- Zoom ----------------------------------------------------------------------------

// The source offset of `offset` from the centre when the picture is enlarged by
// (300 + level) / 300; both divisions truncate towards zero.
int zoomedOffset(int offset, int level) { return offset * 76800 / (300 + level) / 256; }

void showZoomFrame(Engine& engine, int level, std::vector<uint8_t>& zoomed) {
    std::array<int, Width> sourceByte;
    for (int x = 0; x < Width; ++x) sourceByte[static_cast<size_t>(x)] = 3 * (Width / 2 + zoomedOffset(x - Width / 2, level));
    int zoomedRow = -1;
    for (int y = 0; y < Height; ++y) {
        int sourceRow = Height / 2 + zoomedOffset(y - Height / 2, level);
        if (sourceRow != zoomedRow) {
            // Neighbouring rows often enlarge the same source row.
            const uint8_t* from = engine.PreviousScreen.row(sourceRow);
            for (int x = 0; x < Width; ++x) std::memcpy(&zoomed[3 * static_cast<size_t>(x)], from + sourceByte[static_cast<size_t>(x)], 3);
            zoomedRow = sourceRow;
        }
        blendRowsLevel(zoomed.data(), engine.ScreenBuffer.row(y), RowGroups, level, engine.WorkBuffer.row(y));
    }
    showWhole(engine, engine.WorkBuffer);
    refreshPicture(engine);
}

// --- Slides --------------------------------------------------------------------------

constexpr int LineBufferPixels = Width + 256;

// Two black-padded lines: the old row and the new one sit 256 pixels apart, and every
// frame reads both through the same window, `level` pixels further on.
struct SlideLines {
    explicit SlideLines(bool toRight)
        : oldAt(toRight ? 256 : 0), newAt(toRight ? 0 : 256), toRight(toRight),
          oldLine(3 * LineBufferPixels, 0), newLine(3 * LineBufferPixels, 0) {}
    int oldAt;
    int newAt;
    bool toRight;
    std::vector<uint8_t> oldLine;
    std::vector<uint8_t> newLine;
};

void showSlideFrame(Engine& engine, SlideLines& lines, int level) {
    int window = 3 * (lines.toRight ? 256 - level : level);
    for (int y = 0; y < Height; ++y) {
        std::memcpy(&lines.oldLine[3 * static_cast<size_t>(lines.oldAt)], engine.PreviousScreen.row(y), RowBytes);
        std::memcpy(&lines.newLine[3 * static_cast<size_t>(lines.newAt)], engine.ScreenBuffer.row(y), RowBytes);
        blendRowsLevel(&lines.oldLine[static_cast<size_t>(window)], &lines.newLine[static_cast<size_t>(window)], RowGroups,
                       level, engine.WorkBuffer.row(y));
    }
    showWhole(engine, engine.WorkBuffer);
    refreshPicture(engine);
}

void slide(Engine& engine, bool toRight) {
    SlideLines lines(toRight);
    startFrameClock(engine);
    int level = 8;
    do {
        showSlideFrame(engine, lines, level);
        if (cutShort(engine)) return;
        level += 8 * framesElapsed(engine, 15);
    } while (level < 256);
    finish(engine);
}

}  // namespace

void closingDoors(Engine& engine) {
    const Image& screen = engine.ScreenBuffer;
    startFrameClock(engine);
    int width = 32;
    do {
        // The inner edges of the new picture's halves come in first.
        showAreaAt(engine, screen, {Width / 2 - width, 0, width, Height}, 0, 0);
        showAreaAt(engine, screen, {Width / 2, 0, width, Height}, Width - width, 0);
        refreshPicture(engine);
        if (cutShort(engine)) return;
        width += 32 * framesElapsed(engine, 40);
    } while (width <= Width / 2);
    finish(engine);
}

void pushRight(Engine& engine) {
    startFrameClock(engine);
    int offset = 0;
    do {
        showAreaAt(engine, engine.ScreenBuffer, {Width - offset, 0, offset, Height}, 0, 0);
        showAreaAt(engine, engine.PreviousScreen, {0, 0, Width - offset, Height}, offset, 0);
        refreshPicture(engine);
        if (cutShort(engine)) return;
        offset += 20 * framesElapsed(engine, 15);
    } while (offset < Width);
    finish(engine);
}

void mosaicOutAndIn(Engine& engine) {
    startFrameClock(engine);
    for (int i = 0; i < static_cast<int>(MosaicBlocks.size());) {
        showMosaic(engine, engine.PreviousScreen, MosaicBlocks[static_cast<size_t>(i)]);
        if (cutShort(engine)) return;
        i += framesElapsed(engine, 80);
    }
    for (int i = static_cast<int>(MosaicBlocks.size()) - 1; i >= 0;) {
        showMosaic(engine, engine.ScreenBuffer, MosaicBlocks[static_cast<size_t>(i)]);
        if (cutShort(engine)) return;
        i -= framesElapsed(engine, 80);
    }
    finish(engine);
}

void zoomCrossfade(Engine& engine) {
    std::vector<uint8_t> zoomed(RowBytes);
    startFrameClock(engine);
    int level = 8;
    do {
        showZoomFrame(engine, level, zoomed);
        if (cutShort(engine)) return;
        level += 8 * framesElapsed(engine, 15);
    } while (level < 256);
    finish(engine);
}

void slideLeft(Engine& engine) { slide(engine, false); }

void slideRight(Engine& engine) { slide(engine, true); }

}  // namespace orv::transitions
