// Every transition kind run whole at 800x600 on the headless platform, whose virtual
// clock makes the waits free: what remains is the drawing, and divided by the frames
// shown it is the work a frame costs. Each refresh also turns the picture area into
// the 32-bit words a window's texture takes, as the window's upload does. After the
// usual report a table gives each kind's mean and worst frame (measured on a real
// clock) as fractions of the frame period it has to fit in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "engine/Engine.h"
#include "graphics/Transitions.h"
#include "platform/headless/HeadlessPlatform.h"

namespace orv {
namespace {

struct KindInfo {
    int number;
    const char* name;
    int periodMs;  // the frame period or step deadline a frame must fit in; 0: none
    bool blending; // composes whole frames in WorkBuffer
};

// Kind 16 shows one frame every two steps, within one 30 ms deadline.
// A cut shows within one pass of the main loop.
const std::vector<KindInfo> Kinds = {
    {0, "cut", 30, false},                 {1, "vertical blinds", 15, false},     {2, "horizontal blinds", 20, false},
    {3, "staggered wipe", 20, false},      {4, "growing circle", 20, false},
    {5, "random tiles", 20, true},         {6, "quick cross-fade", 10, true},
    {7, "interlaced rows", 15, false},     {8, "interlaced columns", 10, false},
    {9, "cross-fade", 40, true},           {10, "squares 64", 30, false},
    {11, "squares 32", 30, false},         {12, "soft-edged wipe", 20, true},
    {13, "slow cross-fade", 50, true},     {14, "row pieces", 20, false},
    {15, "colour creep", 0, false},        {16, "slanted strips", 30, false},
    {17, "dithered cross-fade", 50, true}, {18, "closing doors", 40, false},
    {19, "push", 15, false},               {20, "mosaic", 80, true},
    {21, "zoom", 15, true},                {22, "slide left", 15, true},
    {23, "slide right", 15, true},         {24, "rotating star", 40, true},
};

// Counts the refreshes instead of keeping them, doing the conversion a window's upload
// does, and measures the drawing on a real clock.
class CountingPlatform : public HeadlessPlatform {
public:
    void refresh() override {
        ++refreshes;
        const PixelView area = pictureArea();
        for (int y = 0; y < area.height; ++y) {
            const uint8_t* from = area.row(y);
            uint32_t* to = upload.data() + size_t(y) * PictureWidth;
            for (int x = 0; x < area.width; ++x, from += 3)
                to[x] = 0xFF000000u | uint32_t(from[2]) << 16 | uint32_t(from[1]) << 8 | from[0];
        }
        benchmark::DoNotOptimize(upload.data());
    }
    uint64_t preciseMicros() override {
        return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
    }
    int refreshes = 0;
    std::vector<uint32_t> upload = std::vector<uint32_t>(size_t(PictureWidth) * PictureHeight);
};

Image noiseImage(unsigned seed) {
    std::mt19937 random(seed);
    Image image(PictureWidth, PictureHeight);
    for (size_t i = 0; i < image.byteCount(); ++i) image.data()[i] = uint8_t(random());
    return image;
}

std::map<std::string, int> framesPerRun;  // by benchmark name
std::map<std::string, Engine::TransitionFrame> worstFrames;  // the worst of all runs

void runKind(benchmark::State& state, const KindInfo& kind, const std::string& benchmarkName) {
    CountingPlatform platform;
    EngineOptions options;
    options.configDir = "/nonexistent";
    Engine engine(platform, options);
    const Image old = noiseImage(1), fresh = noiseImage(2);
    engine.ScreenBuffer = fresh;
    engine.vars.S[16] = 16;
    engine.vars.S[20] = 250;
    engine.vars.S[21] = 550;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.PreviousScreen = old;  // kinds 15 and 16 work on it in place
        platform.refreshes = 0;
        state.ResumeTiming();
        runTransition(engine, kind.number);
        frames = platform.refreshes;
        const Engine::TransitionFrame& frame = engine.transitionWorstFrames.back();
        Engine::TransitionFrame& worst = worstFrames[benchmarkName];
        if (frame.periodMs > 0 && (worst.periodMs == 0 || frame.workUs * worst.periodMs > worst.workUs * frame.periodMs))
            worst = frame;
    }
    framesPerRun[benchmarkName] = frames;
    state.counters["frames"] = frames;
}

using bench::RecordingReporter;

std::string benchmarkName(const KindInfo& kind) {
    char name[64];
    std::snprintf(name, sizeof name, "transition_%02d", kind.number);
    return name;
}

void printFrameTable(const RecordingReporter& reporter) {
    std::printf("\nFrame cost per kind, the mean and the worst frame (target: below 0.25 of the period):\n");
    std::printf("  %-4s %-22s %7s %12s %8s %9s %12s %9s\n", "kind", "", "frames", "frame (us)", "period", "fraction",
                "worst (us)", "worst");
    for (const KindInfo& kind : Kinds) {
        const std::string name = benchmarkName(kind);
        auto time = reporter.realTimeNs.find(name);
        auto frames = framesPerRun.find(name);
        if (time == reporter.realTimeNs.end() || frames == framesPerRun.end() || frames->second == 0) continue;
        double frameUs = time->second / 1e3 / frames->second;
        if (kind.periodMs == 0) {
            std::printf("  %-4d %-22s %7d %12.1f %8s %9s\n", kind.number, kind.name, frames->second, frameUs, "none",
                        "-");
            continue;
        }
        double fraction = frameUs / 1e3 / kind.periodMs;
        const Engine::TransitionFrame& worst = worstFrames[name];
        double worstFraction = worst.periodMs ? worst.workUs / 1e3 / worst.periodMs : 0;
        std::printf("  %-4d %-22s %7d %12.1f %5d ms %9.4f %12.1f %9.4f%s%s\n", kind.number, kind.name, frames->second,
                    frameUs, kind.periodMs, fraction, double(worst.workUs), worstFraction,
                    kind.blending ? "  blending" : "", worstFraction < 0.25 ? "" : "  OVER TARGET");
    }
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    using namespace orv;
    for (const KindInfo& kind : Kinds) {
        const std::string name = benchmarkName(kind);
        benchmark::RegisterBenchmark(name.c_str(), [&kind, name](benchmark::State& state) { runKind(state, kind, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFrameTable(reporter);
    benchmark::Shutdown();
    return 0;
}
