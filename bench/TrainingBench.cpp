// The training screen's drawing at 800x600 on the headless platform, whose virtual
// clock makes the waits free: the opening fade per frame shown, the options redrawn and
// presented when the hovered item changes, and the day panel with both parameter panels
// built. A table after the report sets each against its budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "bench/BenchRatios.h"
#include "engine/Engine.h"
#include "modes/Modes.h"
#include "modes/training/Training.h"
#include "platform/headless/HeadlessPlatform.h"

namespace orv {
namespace {

class CountingPlatform : public HeadlessPlatform {
public:
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

Image noiseImage(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Image image(width, height);
    for (size_t i = 0; i < image.byteCount(); ++i) image.data()[i] = uint8_t(random());
    return image;
}

// An engine holding the training pictures at the demo's sizes, without an archive.
struct TrainingEngine {
    TrainingEngine() : engine(platform, options()) {
        TrainingPictures& p = engine.training.pictures;
        p.characters = noiseImage(800, 1200, 1);
        p.options = noiseImage(384, 192, 2);
        p.confirm = noiseImage(80, 192, 3);
        p.digits = noiseImage(80, 32, 4);
        p.day = noiseImage(160, 140, 5);
        p.dayNames = noiseImage(280, 96, 6);
        p.panelA = noiseImage(320, 200, 7);
        p.panelB = noiseImage(160, 300, 8);
        p.bars = noiseImage(220, 24, 9);
        p.smallBars = noiseImage(80, 12, 10);
        p.nameMarks = noiseImage(210, 13, 11);
        p.screenLoaded = true;
        engine.SceneBuffer = noiseImage(800, 600, 12);
        engine.vars.S[4] = engine.vars.S[91] = 1;
        engine.vars.V[0] = 3;
        for (int i = 100; i < 130; ++i) engine.vars.V[i] = i % 90;
    }
    static EngineOptions options() {
        EngineOptions o;
        o.configDir = "/nonexistent";
        return o;
    }
    CountingPlatform platform;
    Engine engine;
};

int fadeFrames = 0;

void BM_trainingOpeningPerFrame(benchmark::State& state) {
    TrainingEngine t;
    const Image scene = t.engine.SceneBuffer;
    for (auto _ : state) {
        state.PauseTiming();
        t.engine.SceneBuffer = scene;
        t.engine.loop.EngineMode = ModeScript;
        t.platform.refreshes = 0;
        state.ResumeTiming();
        commandTraining(t.engine, "");
        fadeFrames = t.platform.refreshes;
    }
    state.counters["frames"] = fadeFrames;
}

void BM_trainingHoverRedraw(benchmark::State& state) {
    TrainingEngine t;
    commandTraining(t.engine, "");
    bool second = false;
    for (auto _ : state) {
        // Each move lands on another option, so every one redraws and presents.
        trainingMouseMove(t.engine, second ? 200 : 40, 440);
        second = !second;
    }
}

void BM_trainingPanelBuild(benchmark::State& state) {
    TrainingEngine t;
    for (auto _ : state) drawDayPanel(t.engine, PanelShow::BuildOnly);
}

BENCHMARK(BM_trainingOpeningPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_trainingHoverRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_trainingPanelBuild)->Unit(benchmark::kMicrosecond)->UseRealTime();

void printBudgets(const bench::RecordingReporter& reporter) {
    struct Budget {
        const char* name;
        const char* what;
        double perRunDivisor;
        double budgetMs;
    } budgets[] = {
        {"BM_trainingOpeningPerFrame", "opening fade, one frame (of 50 ms)", fadeFrames > 0 ? double(fadeFrames) : 1, 3.0},
        {"BM_trainingHoverRedraw", "options redrawn and presented", 1, 2.0},
        {"BM_trainingPanelBuild", "day and parameter panels built", 1, 0.5},
    };
    std::printf("\nTraining screen budgets:\n");
    for (const Budget& b : budgets) {
        auto found = reporter.realTimeNs.find(b.name);
        if (found == reporter.realTimeNs.end()) continue;
        const double ms = found->second / 1e6 / b.perRunDivisor;
        std::printf("  %-38s %8.3f ms  budget %4.1f ms%s\n", b.what, ms, b.budgetMs, ms <= b.budgetMs ? "" : "  OVER");
    }
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orv::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    orv::printBudgets(reporter);
    benchmark::Shutdown();
    return 0;
}
