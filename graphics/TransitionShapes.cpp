// The transition kinds that open the new picture in growing shapes: the circle from the
// centre, the squares along the diagonals, and the rotating star.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/TransitionKinds.h"

namespace orv::transitions {
namespace {

constexpr int CentreX = PictureWidth / 2;
constexpr int CentreY = PictureHeight / 2;

// Copies row `y` of the new picture over columns CentreX - halfWidth .. CentreX + halfWidth.
void showCentredRow(Engine& engine, int64_t y, int64_t halfWidth) {
    int w = static_cast<int>(std::min<int64_t>(halfWidth, CentreX));
    showArea(engine, engine.ScreenBuffer, {CentreX - w, static_cast<int>(y), 2 * w + 1, 1});
}

// One disc of radius r around the centre, walked an eighth of the circle at a time.
void showDisc(Engine& engine, int64_t radius) {
    int64_t x = radius, y = 0, d = radius;
    // Past row offset 300 on both walks nothing lies inside the picture any more.
    while (x >= y && y <= CentreY) {
        showCentredRow(engine, CentreY - y, x);
        showCentredRow(engine, CentreY + y, x);
        if (x <= CentreY) {
            showCentredRow(engine, CentreY - x, y);
            showCentredRow(engine, CentreY + x, y);
        }
        d -= 2 * y - 1;
        ++y;
        if (d < 0) {
            d += 2 * (x - 1);
            --x;
        }
    }
}

struct SquareGrid {
    int half;   // half a cell's side: the steps a cell takes to open
    int lag;    // steps before the first cell starts
    int steps;
    int rows;
};

// Kinds 10 and 11: square cells, each growing from its centre, started one anti-diagonal
// after another from the top-left corner.
void growingSquares(Engine& engine, SquareGrid grid) {
    const int half = grid.half;
    for (int step = 0; step < grid.steps; ++step) {
        uint32_t deadline = deadlineAfter(engine, 30);
        for (int k = 0; k < half; ++k) {
            int size = half - k, diagonal = step + k - grid.lag;
            for (int j = 0; j < grid.rows; ++j) {
                int i = diagonal - j;
                if (i < 0 || i >= 25) continue;
                int centreX = 2 * half * i + half, centreY = 2 * half * j + half;
                showArea(engine, engine.ScreenBuffer, {centreX - size, centreY - size, 2 * size, 2 * size});
            }
        }
        refreshPicture(engine);
        if (cutShort(engine)) return;
        waitUntil(engine, deadline);
    }
}

constexpr double RadiansPerDegree = 0.0174532925;

// The star's ten corners: the outer ones at `radius`, the inner ones at (radius + turn) / 2,
// all turned by `radius` degrees.
std::array<PolygonVertex, 10> starCorners(int radius, int turn) {
    std::array<PolygonVertex, 10> corners;
    for (int i = 0; i < 10; ++i) {
        double angle = (36 * i + radius) * RadiansPerDegree;
        double reach = i % 2 == 0 ? radius : (radius + turn) / 2;
        corners[static_cast<size_t>(i)] = {static_cast<int>(CentreX - reach * std::cos(angle)),
                                           static_cast<int>(CentreY + reach * std::sin(angle))};
    }
    return corners;
}

}  // namespace

void growingCircle(Engine& engine) {
    int64_t dx = std::abs(int64_t{engine.vars.S[20]} - CentreX), dy = std::abs(int64_t{engine.vars.S[21]} - CentreY);
    int64_t maximum = std::max(dx, dy) + 500;
    for (int64_t radius = 5; radius < maximum; radius += 10) {
        uint32_t deadline = deadlineAfter(engine, 20);
        showDisc(engine, radius);
        refreshPicture(engine);
        if (cutShort(engine)) return;
        waitUntil(engine, deadline);
    }
    // A walk that stops short of radius 500 leaves the corners old.
    showWhole(engine, engine.ScreenBuffer);
    refreshPicture(engine);
}

void growingSquares64(Engine& engine) { growingSquares(engine, {32, 32, 57, 10}); }

void growingSquares32(Engine& engine) { growingSquares(engine, {16, 15, 59, 19}); }

void rotatingStar(Engine& engine) {
    Image mask(PictureWidth, PictureHeight);
    startFrameClock(engine);
    int radius = 5, turn = 0;
    do {
        std::fill_n(mask.data(), mask.byteCount(), uint8_t{0});
        uint32_t grey = static_cast<uint32_t>(std::min(255, radius >> 1));
        auto corners = starCorners(radius, turn);
        mask.fillPolygon(corners, grey | grey << 8 | grey << 16);
        maskBlendImages(engine.PreviousScreen, engine.ScreenBuffer, mask, engine.WorkBuffer);
        showWhole(engine, engine.WorkBuffer);
        refreshPicture(engine);
        if (stoppedQuietly(engine)) return;
        int frames = framesElapsed(engine, 40);
        turn += frames + 2;
        radius += 5 * frames;
    } while (radius < 660);
    showWhole(engine, engine.ScreenBuffer);
    refreshPicture(engine);
}

}  // namespace orv::transitions
