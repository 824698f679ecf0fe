// The moving effects at 800x600 on the headless platform, whose virtual clock makes
// their waits free: the wall-clock time between two refreshes is what drawing a frame
// costs. Each benchmark reports the mean and the worst frame, and the memory allocations
// made between refreshes (the frames' steady state should make none), and a table after
// the report sets each against a quarter of the frame period it has to fit in.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "graphics/Animation.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/AnimationPacker.h"
#include "tools/PackedPictureEncoder.h"
#include "tools/ScriptEncoding.h"
#include "tools/ToolGame.h"

namespace {
// Constant initialisation makes the counter usable by any allocation that static constructors make
// before main. Relaxed ordering is enough because only the count matters and no other data is
// published through it.
std::atomic<long> allocations{0};
}  // namespace

// Replaces the allocator for the whole program, so allocations by the benchmark library count too,
// while direct malloc calls do not. A zero size is raised to one byte because malloc(0) may return
// null, which would be taken here for exhausted memory.
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must release with free, since the memory comes from malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

// Times the gaps between refreshes; the first gap (setting up: loading, the first
// decode, a transition) is left out.
class FrameTimingPlatform : public HeadlessPlatform {
public:
    // The first refresh only sets the starting marks. Time is counted from the second refresh on
    // and allocations from the third, so five refreshes give four timed gaps but three allocation
    // gaps.
    void refresh() override {
        const Clock::time_point now = Clock::now();
        const long allocated = allocations.load(std::memory_order_relaxed);
        if (refreshes >= 1) {
            const double us = std::chrono::duration<double, std::micro>(now - last).count();
            worstUs = std::max(worstUs, us);
            totalUs += us;
            ++timed;
            if (refreshes >= 2) allocationsInFrames += allocated - lastAllocations;
        }
        ++refreshes;
        last = now;
        lastAllocations = allocated;
    }
    // The two "last" marks can stay stale: they are read only after a first refresh has rewritten
    // them.
    void reset() { refreshes = timed = 0, worstUs = totalUs = 0, allocationsInFrames = 0; }

    int refreshes = 0, timed = 0;
    double worstUs = 0, totalUs = 0;
    long allocationsInFrames = 0;
    Clock::time_point last;
    long lastAllocations = 0;
};

// The fixed seed gives the same picture on every run. With seed 1, the first channel at x 10, y 20
// is (10 + 40 + 40) / 3 = 30 plus noise of 0 to 15. Larger sums wrap at 256, which puts hard edges
// into the gradients.
Image noisePicture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Image image(width, height);
    // Smooth shapes with some noise, closer to real frames than pure noise for the codecs.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.row(y)[3 * x + c] = uint8_t((x * (c + 1) + y * 2 + int(seed) * 40) / 3 + int(random() % 16));
    return image;
}

// A game directory with the demo-sized content the commands play.
struct BenchGame {
    BenchGame() {
        // The process id keeps two runs at the same time out of each other's files.
        dir = (std::filesystem::temp_directory_path() / ("orvante-motion-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        tool::AnimationSource beam;
        beam.periodMs = 33;
        for (int k = 0; k < 12; ++k) beam.frames.push_back({0, 0, 0, tool::encodeJpeg(noisePicture(800, 600, k).view(), 85)});
        // Copying keeps the period and the twelve frame records; only the size and each frame's
        // JPEG are replaced below.
        tool::AnimationSource quick = beam;
        quick.width = 400;
        quick.height = 300;
        for (auto& frame : quick.frames) frame.jpeg = tool::encodeJpeg(noisePicture(400, 300, 3).view(), 85);
        tool::writeArchive(dir + "/qv_anim.kvt", IndexLayout::SizedName, 32,
                           {{"BEAM", tool::encodeAnimationEntry(beam)}, {"QUICK", tool::encodeAnimationEntry(quick)}});
        std::vector<tool::PackEntry> pictures = {{"TALL", tool::encodePackedPicture(noisePicture(800, 1200, 7).view(), {})}};
        // Gives BOLT_000 to BOLT_009, each with a partner ending in "_m". The partners share seed
        // 99 and so are identical.
        for (int n = 0; n < 10; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "BOLT_%03d", n);
            pictures.push_back({name, tool::encodePackedPicture(noisePicture(800, 600, n).view(), {})});
            pictures.push_back({std::string(name) + "_m", tool::encodePackedPicture(noisePicture(800, 600, 99).view(), {})});
        }
        tool::writeArchive(dir + "/qv_gra.kvt", IndexLayout::SizedName, 32, pictures);
        std::string credits;
        for (int i = 0; i < 60; ++i) credits += "Keeper of the lamp " + std::to_string(i) + "\n";
        std::string effect = ":TINT\n";
        for (int i = 0; i < 20; ++i) effect += "FG008,5,F88G8,5\n";
        tool::writeArchive(dir + "/qv_data.kvt", IndexLayout::ShortName, 16,
                           {{"sroll", tool::encodeScriptText(credits + "}\n", "sroll")},
                            {"effect", tool::encodeScriptText(effect, "effect")}});
        // This changes the working directory of the whole process, and comes last, once the
        // archives are written.
        std::filesystem::current_path(dir);
    }
    // The error_code overload reports failure without throwing, so a failed removal is ignored
    // instead of ending the program from a destructor.
    ~BenchGame() {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    std::string dir;
};

struct Case {
    const char* name;
    double periodMs;
    // For instance, 33 ms would give 8.25 and is set to 8, while sroll_step has 2 although a
    // quarter of 30 is 7.5.
    double budgetMs;  // a quarter of the period, or the issue's own figure
    void (*play)(Engine& engine);
};

const Case Cases[] = {
    {"anim_full_frame", 33, 8, [](Engine& e) { commandAnim(e, "BEAM,0,0,0", false); }},
    {"anim_quick_frame", 33, 8, [](Engine& e) { commandAnim(e, "QUICK,0,0,0", true); }},
    {"scroll_step", 8, 2, [](Engine& e) { commandScroll(e, "TALL,0,1,0"); }},
    {"sroll_step", 30, 2, [](Engine& e) { commandSroll(e); }},
    {"efxanim_frame", 50, 12.5, [](Engine& e) { commandEfxanim(e, "BOLT"); }},
    {"tint_step", 5, 1, [](Engine& e) { commandEffect(e, "tint"); }},
};

struct Figures {
    double meanUs = 0, worstUs = 0, allocationsPerFrame = 0;
};
// Keyed by case name; runCase fills it and printBudgets reads it. Running a case again replaces
// its entry.
std::map<std::string, Figures> figures;

void runCase(benchmark::State& state, const Case& c) {
    // Built when the first case runs and shared by the later ones, then removed at program exit.
    // It must exist before the engine loads its archives.
    static BenchGame game;
    // Declared before the engine, which is given a reference to it, so it is destroyed after the
    // engine.
    FrameTimingPlatform platform;
    EngineOptions options;
    options.configDir = game.dir + "/config";
    Engine engine(platform, options);
    engine.archives.loadAll("");
    Figures result;
    for (auto _ : state) {
        platform.reset();
        c.play(engine);
        // At least three refreshes are needed, so that one gap remains with its allocations
        // counted. A shorter play leaves the result as it was.
        if (platform.timed > 1) {
            // The mean and the allocations come from the last iteration that qualifies, whereas
            // the worst frame is the maximum over all of them.
            result.meanUs = platform.totalUs / platform.timed;
            result.worstUs = std::max(result.worstUs, platform.worstUs);
            // One less than the timed gaps, because the first timed gap has no allocation count.
            result.allocationsPerFrame = double(platform.allocationsInFrames) / std::max(1, platform.timed - 1);
        }
    }
    state.counters["frame_mean_us"] = result.meanUs;
    state.counters["frame_worst_us"] = result.worstUs;
    state.counters["allocations_per_frame"] = result.allocationsPerFrame;
    figures[c.name] = result;
}

void printBudgets() {
    std::printf("\nFrame cost of each moving effect (budget: a quarter of its period):\n");
    std::printf("  %-18s %10s %10s %10s %12s\n", "", "mean (ms)", "worst (ms)", "budget", "allocs/frame");
    for (const Case& c : Cases) {
        auto found = figures.find(c.name);
        // A case left out by a benchmark filter has no figures and gets no row.
        if (found == figures.end()) continue;
        const Figures& f = found->second;
        // Times are kept in microseconds and printed in milliseconds. A worst frame exactly on
        // budget passes. The allocation mark tests the unrounded value: one allocation in 300 gaps
        // prints as 0.00 and is still marked.
        std::printf("  %-18s %10.3f %10.3f %7.2f ms %12.2f%s%s\n", c.name, f.meanUs / 1e3, f.worstUs / 1e3, c.budgetMs,
                    f.allocationsPerFrame, f.worstUs / 1e3 <= c.budgetMs ? "" : "  OVER BUDGET",
                    f.allocationsPerFrame == 0 ? "" : "  ALLOCATES");
    }
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    using namespace orv;
    // Capturing the case by reference is sound because the table has static storage and outlives
    // the registered benchmarks.
    for (const Case& c : Cases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { runCase(state, c); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    // Initialize takes the flags it knows out of argv, so whatever remains is reported as
    // unrecognised and ends the program before any case runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Must follow the run, which fills the figures.
    printBudgets();
    benchmark::Shutdown();
    return 0;
}
