// The sound decoders against real time, and the cost of the timer tick that refills the
// music stream: a minute of 44.1 kHz stereo music and ten seconds of effect are decoded,
// and a streaming engine on the headless platform gets its refill tick once a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/SoundCommands.h"
#include "sound/WadyDecoder.h"
#include "sound/WadyMusicReader.h"
#include "tools/ScriptEncoding.h"
#include "tools/ToolGame.h"
#include "tools/WadyEncoder.h"

namespace orv {
namespace {

// A chord with a slow swell and a little noise, so that every code kind is used.
PcmSound synthesise(int seconds, int rate, int channels) {
    PcmSound sound;
    sound.sampleRate = rate;
    sound.channels = channels;
    std::mt19937 noise(7);
    std::uniform_int_distribution<int> grain(-300, 300);
    size_t frames = static_cast<size_t>(seconds) * rate;
    sound.samples.resize(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double swell = 0.6 + 0.4 * std::sin(t * 0.7);
        for (int c = 0; c < channels; ++c) {
            double v = std::sin(t * 2 * M_PI * (220 + 110 * c)) + 0.5 * std::sin(t * 2 * M_PI * 330) +
                       0.25 * std::sin(t * 2 * M_PI * 495);
            sound.samples[i * channels + c] = static_cast<int16_t>(std::clamp(v * 9000 * swell + grain(noise), -32768.0, 32767.0));
        }
    }
    return sound;
}

const std::vector<uint8_t>& minuteOfMusic() {
    static const std::vector<uint8_t> bytes = tool::encodeMusic(synthesise(60, 44100, 2), 0, "bench");
    return bytes;
}

void BM_musicDecodeMinute(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = minuteOfMusic();
    MemoryMusicSource source(bytes);
    WadyMusicReader reader;
    std::vector<int16_t> block;
    for (auto _ : state) {
        reader.open(source, 0, static_cast<int64_t>(bytes.size()));
        block.resize(reader.blockSamples());
        for (int second = 0; second < 60; ++second) reader.decodeBlock(block);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["x_real_time"] = benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_effectDecodeTenSeconds(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = tool::encodeEffect(synthesise(10, 22050, 1), "bench");
    for (auto _ : state) benchmark::DoNotOptimize(decodeEffect(bytes));
    state.counters["x_real_time"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// A game holding only the minute of music and a script that starts it.
std::string makeStreamingGame() {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("orvante-sound-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "game");
    tool::writeArchive((root / "game/qv_data.kvt").string(), IndexLayout::ShortName, 16,
                       {{"main", tool::encodeScriptText("*music 1\n=\n", "main")}});
    tool::writeArchive((root / "game/qv_bgm.kvt").string(), IndexLayout::SizedName, 32, {{"M01", minuteOfMusic()}});
    SettingsStore((root / "config").string()).writeText(SettingsKey, SettingsSection, "CDDir", (root / "game/").string());
    return root.string();
}

void BM_musicRefillTick(benchmark::State& state) {
    std::string root = makeStreamingGame();
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root + "/game");
    HeadlessPlatform platform;
    EngineOptions options;
    options.configDir = root + "/config";
    Engine engine(platform, options);
    FormCreate(engine);
    for (int pass = 0; pass < 5; ++pass) runPass(engine);  // the game starts and the music with it
    for (auto _ : state) {
        state.PauseTiming();
        platform.sleepMs(1000);  // one block has played: the next tick refills it
        state.ResumeTiming();
        soundTick(engine);
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_musicDecodeMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_effectDecodeTenSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_musicRefillTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
