// The transition kinds that uncover the new picture by copying parts of it onto the
// visible area: blinds, the staggered wipe, interlaced rows and columns, random row
// pieces and slanted strips.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "graphics/TransitionKinds.h"

namespace orv::transitions {
namespace {

constexpr int Width = PictureWidth;
constexpr int Height = PictureHeight;

void showColumn(Engine& engine, int x) { showArea(engine, engine.ScreenBuffer, {x, 0, 1, Height}); }
void showRow(Engine& engine, int y) { showArea(engine, engine.ScreenBuffer, {0, y, Width, 1}); }

// Kinds 7 and 8: `lines` lines in all, from both ends at once, five pairs a step.
template <typename ShowLine>
void interlaced(Engine& engine, int lines, uint32_t stepMs, ShowLine showLine) {
    int next = 0;
    do {
        uint32_t deadline = deadlineAfter(engine, stepMs);
        for (int pair = 0; pair < 5; ++pair, next += 2) {
            showLine(engine, next);
            showLine(engine, lines - 1 - next);
        }
        refreshPicture(engine);
        if (cutShort(engine)) return;
        waitUntil(engine, deadline);
    } while (next < lines);
}

struct RowPiece {
    int y = 0;
    int left = 0;   // first column
    int width = 0;
};

}  // namespace

void verticalBlinds(Engine& engine) {
    for (int step = 0; step < 16; ++step) {
        uint32_t deadline = deadlineAfter(engine, 15);
        for (int x = 0; x < Width; x += 16) showColumn(engine, x + step);
        refreshPicture(engine);
        waitUntil(engine, deadline);
        if (cutShort(engine)) return;
    }
}

void horizontalBlinds(Engine& engine) {
    for (int step = 0; step < 16; ++step) {
        uint32_t deadline = deadlineAfter(engine, 20);
        for (int y = 0; y < Height; y += 16) showRow(engine, y + step);
        refreshPicture(engine);
        waitUntil(engine, deadline);
        if (cutShort(engine)) return;
    }
}

void staggeredWipe(Engine& engine) {
    for (int step = 0; step < 70; ++step) {
        uint32_t deadline = deadlineAfter(engine, 20);
        // Strip `strip` is 16 - k pixels open; its right neighbour lags one step behind.
        for (int k = 0; k < 16; ++k) {
            int strip = step + k - 15;
            if (strip >= 0 && strip < 80) showArea(engine, engine.ScreenBuffer, {16 * strip, 0, 16 - k, Height});
        }
        refreshPicture(engine);
        if (cutShort(engine)) return;
        waitUntil(engine, deadline);
    }
}

void interlacedRows(Engine& engine) { interlaced(engine, Height, 15, showRow); }

void interlacedColumns(Engine& engine) { interlaced(engine, Width, 10, showColumn); }

void randomRowPieces(Engine& engine) {
    // Every row splits at its own point into a left and a right piece; the pieces of all
    // rows then appear in a shuffled order, 24 at a time.
    std::vector<RowPiece> pieces(2 * Height);
    for (int y = 0; y < Height; ++y) {
        int split = engine.random.next() % 600 + 20;
        pieces[2 * y] = {y, 0, split};
        pieces[2 * y + 1] = {y, split, Width - split};
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        std::swap(pieces[i], pieces[2 * static_cast<size_t>(engine.random.next() % 600)]);
    for (size_t first = 0; first < pieces.size(); first += 24) {
        for (size_t i = first; i < first + 24; ++i)
            showArea(engine, engine.ScreenBuffer, {pieces[i].left, pieces[i].y, pieces[i].width, 1});
        refreshPicture(engine);
        if (cutShort(engine)) return;
        sleepAfterFrame(engine, 20);
    }
}

void slantedStrips(Engine& engine) {
    Image& previous = engine.PreviousScreen;
    const Image& screen = engine.ScreenBuffer;
    for (int step = 0; step < 95; ++step) {
        uint32_t deadline = deadlineAfter(engine, 30);
        // Strip s lies along x + y = 20 s and is 20 - k pixels open at this step.
        for (int k = 0; k < 20; ++k) {
            int width = 20 - k, strip = step + k - 19;
            for (int y = 0; y < Height; ++y) {
                int x = 20 * strip - y;
                if (x + width >= 0 && x < Width) {
                    int left = std::max(x, 0), right = std::min(x + width, Width);
                    previous.copyFrom(screen, {left, y, right - left, 1}, left, y);
                }
            }
        }
        // Two steps share one shown frame.
        if (step % 2 == 1) {
            showWhole(engine, previous);
            refreshPicture(engine);
            waitUntil(engine, deadline);
        }
        if (cutShort(engine)) return;
    }
}

}  // namespace orv::transitions
