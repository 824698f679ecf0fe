// What typing costs: one cached character (prepare, draw into the 800x600 screen buffer,
// copy its 32x40 cell to the visible area), against a character that is rasterised
// again on every use (the cache is full), and plain text lines as the backlog draws them.
// A cached character should stay under 20 us.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/GlyphRasterizer.h"
#include "platform/TextDrawing.h"
#include "platform/headless/HeadlessPlatform.h"
#include "text/GlyphRenderer.h"

namespace orv {
namespace {

const uint8_t HiraganaA[] = {0x82, 0xA0};  // あ, filled ahead of time
const uint8_t Kanji[] = {0x8A, 0xBF};      // 漢

// The window's text rows, so that successive characters land on different cells.
int cellX(int64_t i) { return 50 + 24 * int(i % 23); }
int cellY(int64_t i) { return 457 + 29 * int(1 + (i / 23) % 4); }

GlyphRenderer& renderer() {
    static GlyphRenderer* instance = [] {
        auto* made = new GlyphRenderer;
        initGlyphRenderer(*made, FontSpec{});
        return made;
    }();
    return *instance;
}

void BM_typeCachedCharacter(benchmark::State& state) {
    GlyphRenderer& glyphs = renderer();
    HeadlessPlatform platform;
    Image screen(PictureWidth, PictureHeight);
    std::memset(screen.data(), 90, screen.byteCount());
    int64_t i = 0;
    for (auto _ : state) {
        prepareGlyph(glyphs, HiraganaA);
        drawGlyphAndShow(glyphs, screen, platform, cellX(i), cellY(i));
        ++i;
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_typeCachedCharacter);

// With 1000 entries held, a new character is rasterised on every use.
void BM_typeUncachedCharacter(benchmark::State& state) {
    GlyphRenderer glyphs;
    initGlyphRenderer(glyphs, FontSpec{});
    for (uint32_t code = 0x9940; glyphs.cache.count() < GlyphCache::Capacity; ++code) prepareGlyphCode(glyphs, code);
    HeadlessPlatform platform;
    Image screen(PictureWidth, PictureHeight);
    int64_t i = 0;
    for (auto _ : state) {
        prepareGlyph(glyphs, Kanji);
        drawGlyphAndShow(glyphs, screen, platform, cellX(i), cellY(i));
        ++i;
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_typeUncachedCharacter);

void BM_rasteriseCharacter(benchmark::State& state) {
    auto rasterizer = makeGlyphRasterizer();
    GlyphBitmap bitmap;
    for (auto _ : state) {
        rasterizer->rasterize(0x8ABF, bitmap);
        benchmark::DoNotOptimize(bitmap.levels.data());
    }
}
BENCHMARK(BM_rasteriseCharacter);

// One backlog row: 28 characters at 18 pixels, its characters already rendered once.
void BM_drawTextLine(benchmark::State& state) {
    const TextStyle style{"ＭＳ 明朝", 18, false};
    const char* line = "「今日はいい天気ですね。少し歩きませんか？」と彼女は言った。";
    Image image(PictureWidth, PictureHeight);
    for (auto _ : state) {
        drawText(image, 80, 10, style, 0xFFFFFF, line);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_drawTextLine);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
