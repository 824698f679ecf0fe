// The card battle's drawing on the demo's own battle pictures: a fade frame (at most
// 7.5 ms of its 30 ms period), a frame of the rising popup number and a redraw of the
// status with the cards (at most 1 ms each), and loading the battle's pictures from the
// demo's archives (at most 150 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/PictureLoader.h"
#include "modes/battle/Battle.h"
#include "platform/headless/HeadlessPlatform.h"

namespace orv {
namespace {

struct BattleBench {
    BattleBench() {
        // Must come before loadAll, which looks for the archives by bare file name in the current
        // directory.
        std::filesystem::current_path(ORVANTE_DEMO_GAME);
        engine = std::make_unique<Engine>(platform, EngineOptions{});
        Engine& e = *engine;
        // "NULL" counts as no installation directory, so only the current directory is searched.
        e.archives.loadAll("NULL");
        if (!loadPicture(e.archives, "ACAPE_NIGHT", e.SpareBuffer))
            std::fprintf(stderr, "no demo game in %s: build it first\n", ORVANTE_DEMO_GAME);
        loadPicture(e.archives, "sys_stanam", e.training.pictures.digits);
        loadPicture(e.archives, "btl_num", e.training.pictures.battleDigits);
        loadBattlePictures(e);
        if (e.battle.pictures.card.empty() || e.battle.pictures.portraits.empty())
            std::fprintf(stderr, "the demo game in %s has no battle pictures\n", ORVANTE_DEMO_GAME);
        e.SceneBuffer = e.SpareBuffer;
        BattleState& s = e.battle.state;
        s.hand = {101, 210, 305, 7, 109, 302, 204};
        s.laid = {103, 208, 0, 0, 0};
        s.attacksLeft = 2;
        // The variables of successive heroines lie 100 apart: V[100], V[101], V[102] and V[104]
        // get 40, then V[200], V[201], V[202] and V[204] get 50.
        for (int i = 0; i < HeroineCount; ++i)
            for (int field : {100, 101, 102, 104}) e.vars.V[size_t(field + 100 * i)] = 40 + 10 * i;
        e.vars.V[600] = 150;
        e.vars.V[615] = 200;
        drawBattleScreen(e);
    }
    // Declared before the engine, so it is destroyed after the engine that was given it.
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
};

// Built on the first call and then shared by the benchmarks here. They call it ahead of their
// timed loops, so the setup is not measured, but state that one benchmark leaves behind is seen by
// the next.
BattleBench& bench() {
    static BattleBench instance;
    return instance;
}

void BM_FadeFrame(benchmark::State& state) {
    Engine& e = *bench().engine;
    int level = 0;
    for (auto _ : state) {
        // The level steps by 16 and the mask wraps it: 16, 32 and so on to 240, then 0, a cycle of
        // 16 frames.
        blendImages(e.ScreenBuffer, e.SceneBuffer, level = (level + 16) & 255, e.WorkBuffer);
        e.platform.copyToPictureArea(e.WorkBuffer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
        e.platform.refresh();
    }
}
BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMillisecond);

void BM_PopupFrame(benchmark::State& state) {
    Engine& e = *bench().engine;
    int rise = 0;
    for (auto _ : state) drawPopupFrame(e, PopupDamage, 1234, rise = (rise + 1) % 32);
}
BENCHMARK(BM_PopupFrame)->Unit(benchmark::kMicrosecond);

void BM_StatusRedraw(benchmark::State& state) {
    Engine& e = *bench().engine;
    for (auto _ : state) {
        drawBattleScreen(e);
        showBattleScreen(e);
    }
}
BENCHMARK(BM_StatusRedraw)->Unit(benchmark::kMicrosecond);

void BM_LoadBattlePictures(benchmark::State& state) {
    Engine& e = *bench().engine;
    for (auto _ : state) {
        // Freed first, so that each pass has to load again; the freeing is part of the measured
        // time. The last pass leaves the pictures loaded for whatever runs next.
        freeBattlePictures(e);
        loadBattlePictures(e);
    }
}
BENCHMARK(BM_LoadBattlePictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
