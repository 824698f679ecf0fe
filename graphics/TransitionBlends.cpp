// The transition kinds that mix the old and the new picture byte by byte: random tiles,
// the quick cross-fade, the soft-edged wipe, the colour creep and the dithered cross-fade.
#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "graphics/Blend.h"
#include "graphics/TransitionKinds.h"

namespace orv::transitions {
namespace {

constexpr int Width = PictureWidth;
constexpr int Height = PictureHeight;
constexpr int RowBytes = Width * 3;

// --- Random tiles --------------------------------------------------------------------

constexpr int TileCount = 100;
constexpr int TilesAcross = Width / BlendTileWidth;

using TileOrder = std::array<int, TileCount>;

TileOrder shuffledTiles(RandomGenerator& random) {
    TileOrder order;
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < TileCount; ++i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random.next() % TileCount)]);
    return order;
}

// Blends the tile at `position` of the order at `level` (256 old, 0 new) and shows it.
void showTile(Engine& engine, const TileOrder& order, int position, int level) {
    if (position < 0 || position >= TileCount) return;
    int tile = order[static_cast<size_t>(position)];
    int x = BlendTileWidth * (tile % TilesAcross), y = BlendTileHeight * (tile / TilesAcross);
    blendTile(engine.PreviousScreen, engine.ScreenBuffer, x, y, level, engine.WorkBuffer);
    showArea(engine, engine.WorkBuffer, {x, y, BlendTileWidth, BlendTileHeight});
}

// --- Soft-edged wipe -----------------------------------------------------------------

constexpr int EdgeWidth = 288;

// The mask bytes of the edge, three a pixel: new for the first 32 pixels, then ever more
// of the old picture towards the right.
std::vector<uint8_t> edgeMask() {
    std::vector<uint8_t> mask(EdgeWidth * 3);
    for (int e = 0; e < EdgeWidth; ++e)
        std::fill_n(mask.begin() + 3 * e, 3, static_cast<uint8_t>(e < 32 ? 0 : e - 32));
    return mask;
}

// new × (255 − m) + old × m over one row's bytes, in groups of 8 counted from the first
// byte; a group whose mask is all 0 takes the new bytes exactly, a short last group too.
void edgeRow(const uint8_t* fresh, const uint8_t* old, const uint8_t* mask, int bytes, uint8_t* out) {
    int groups = bytes / 8, done = groups * 8;
    maskBlendRow(fresh, old, groups, mask, out);
    bool clear = std::all_of(mask + done, mask + bytes, [](uint8_t m) { return m == 0; });
    for (int i = done; i < bytes; ++i)
        out[i] = clear ? fresh[i] : static_cast<uint8_t>((fresh[i] * (255 - mask[i]) + old[i] * mask[i]) >> 8);
}

// --- Colour creep --------------------------------------------------------------------

// Moves every byte of `row` by at most 16 towards the byte of `target`.
void creepRow(uint8_t* row, const uint8_t* target, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        int value = row[i];
        int up = std::min(std::min(value + 16, 255), int{target[i]});
        row[i] = static_cast<uint8_t>(std::max(up, std::max(value - 16, 0)));
    }
}

// --- Dithered cross-fade -------------------------------------------------------------

// T(o, n) = (o × (N − s) + n × s) / N for every pair of bytes, indexed o × 256 + n.
void fillStepTable(std::vector<uint8_t>& table, int steps, int step) {
    table.resize(256 * 256);
    for (int o = 0; o < 256; ++o)
        for (int n = 0; n < 256; ++n)
            table[static_cast<size_t>(o * 256 + n)] = static_cast<uint8_t>((o * (steps - step) + n * step) / steps);
}

// One quarter of the pixels: every other row and every other pixel in it, the phases
// interleaving so that the four together cover the picture once.
void applyStepQuarter(Engine& engine, const std::vector<uint8_t>& table, int phase) {
    int firstRow = phase % 2, firstPixel = phase == 1 || phase == 2 ? 1 : 0;
    for (int y = firstRow; y < Height; y += 2) {
        const uint8_t* old = engine.PreviousScreen.row(y);
        const uint8_t* fresh = engine.ScreenBuffer.row(y);
        uint8_t* out = engine.WorkBuffer.row(y);
        for (int i = 3 * firstPixel; i < RowBytes; i += 6) {
            out[i] = table[size_t{old[i]} << 8 | fresh[i]];
            out[i + 1] = table[size_t{old[i + 1]} << 8 | fresh[i + 1]];
            out[i + 2] = table[size_t{old[i + 2]} << 8 | fresh[i + 2]];
        }
    }
}

}  // namespace

void randomTiles(Engine& engine) {
    engine.WorkBuffer = engine.PreviousScreen;
    const TileOrder order = shuffledTiles(engine.random);
    startFrameClock(engine);
    // The tile at order position p is at level 16 × (p − step + 16): one tile starts each
    // step and takes 16 steps to become new.
    for (int step = 0; step < 116;) {
        // Tiles whose last steps a slow frame skipped are finished here.
        if (step >= 4)
            for (int position = step - 19; position <= step - 16; ++position) showTile(engine, order, position, 0);
        for (int k = 0; k <= 16; ++k) showTile(engine, order, step + k - 16, 16 * k);
        refreshPicture(engine);
        if (cutShort(engine)) return;
        step += framesElapsed(engine, 20);
    }
}

void quickCrossfade(Engine& engine) {
    startFrameClock(engine);
    int level = 48;
    do {
        blendImages(engine.ScreenBuffer, engine.PreviousScreen, level, engine.WorkBuffer);
        showWhole(engine, engine.WorkBuffer);
        refreshPicture(engine);
        level += 16 * framesElapsed(engine, 10);
    } while (level < 256);
    showWhole(engine, engine.ScreenBuffer);
    if (!cutShort(engine)) refreshPicture(engine);
}

void softEdgedWipe(Engine& engine) {
    engine.WorkBuffer = engine.PreviousScreen;
    const std::vector<uint8_t> mask = edgeMask();
    startFrameClock(engine);
    for (int edge = -280; edge < Width;) {
        int left = std::max(0, edge), right = std::min(Width, edge + EdgeWidth);
        const uint8_t* maskFrom = mask.data() + 3 * (left - edge);
        for (int y = 0; y < Height; ++y)
            edgeRow(engine.ScreenBuffer.row(y) + 3 * left, engine.PreviousScreen.row(y) + 3 * left, maskFrom,
                    3 * (right - left), engine.WorkBuffer.row(y) + 3 * left);
        showWhole(engine, engine.WorkBuffer);
        refreshPicture(engine);
        if (cutShort(engine)) return;
        edge += 8 * framesElapsed(engine, 20);
    }
}

void colourCreep(Engine& engine) {
    // A band of 128 rows moves down 8 rows a step, so every row spends 16 steps in it:
    // enough for 16 moves of 16 to reach any new byte.
    for (int top = -124; top < Height + 64; top += 8) {
        for (int y = std::max(top, 0); y < std::min(top + 128, Height); ++y)
            creepRow(engine.PreviousScreen.row(y), engine.ScreenBuffer.row(y), RowBytes);
        showWhole(engine, engine.PreviousScreen);
        refreshPicture(engine);
        if (cutShort(engine)) return;
        processPendingEvents(engine);
    }
}

void ditheredCrossfade(Engine& engine) {
    const int steps = engine.vars.S[16] >= 1 && engine.vars.S[16] <= 128 ? engine.vars.S[16] : 16;
    engine.WorkBuffer = engine.PreviousScreen;
    std::vector<uint8_t> table;
    for (int step = 1; step <= steps; ++step) {
        fillStepTable(table, steps, step);
        for (int phase = 0; phase < 4; ++phase) {
            uint32_t deadline = deadlineAfter(engine, 50);
            applyStepQuarter(engine, table, phase);
            showWhole(engine, engine.WorkBuffer);
            refreshPicture(engine);
            if (stoppedQuietly(engine)) return;
            waitUntil(engine, deadline);
        }
    }
}

}  // namespace orv::transitions
