// Feeds arbitrary bytes to the roll script reader and plays them as an end roll on a
// headless engine with no game: unknown pictures and music are missing, while text
// areas, blocks, centring, fades and waits all run. The bytes are the decoded script,
// lines ended by 0 bytes, so nothing stands between them and the reader.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/endroll/EndRoll.h"
#include "screens/endroll/RollScript.h"

namespace {

// Every wait ends within ten virtual minutes: the run's limit stops the roll as a
// confirmed close would.
constexpr uint32_t RollLimitMs = 600000;

struct Fixture {
    orv::HeadlessPlatform platform;
    std::unique_ptr<orv::Engine> engine;
    Fixture() {
        orv::EngineOptions options;
        options.configDir = (std::filesystem::temp_directory_path() / ("orvante-fuzz-roll-" + std::to_string(getpid()))).string();
        engine = std::make_unique<orv::Engine>(platform, options);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    orv::Engine& e = *fixture.engine;
    size = std::min<size_t>(size, 4096);
    for (std::string_view text : orv::splitScriptLines(data, size)) {
        const orv::RollLine line = orv::readRollLine(text);
        orv::readRollPicture(line.arguments);
        orv::RollLayout layout;
        if (auto area = orv::readRollArea(line.arguments)) layout.area = *area;
        orv::applyRollCentring(line.arguments, layout);
        orv::rollTextPosition(layout, int(size), int(size / 2), int(text.size()));
    }
    fixture.platform.setRunLimitMs(fixture.platform.tickMs() + RollLimitMs);
    e.loop.QuitRequested = false;
    orv::playEndRoll(e, std::span<const uint8_t>(data, size), false);
    return 0;
}
