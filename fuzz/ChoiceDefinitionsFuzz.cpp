// Feeds arbitrary bytes to the click-map and selection-tree definition readers: the
// input becomes both the "map" and the "seltree" script of a tiny game, and the parsed
// choices are opened, hovered and picked.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "script/ClickMap.h"
#include "script/SelectionTree.h"
#include "tools/ScriptEncoding.h"
#include "tools/ToolGame.h"

namespace {

// The engine is built once and serves every run in the process. It is declared after the platform
// it is built with, so it is destroyed first.
struct Fixture {
    orv::HeadlessPlatform platform;
    std::unique_ptr<orv::Engine> engine;
    std::string directory;
    Fixture() {
        // The process id keeps fuzzers running side by side from overwriting each other's archive.
        directory = (std::filesystem::temp_directory_path() / ("orvante-fuzz-choices-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(directory);
        orv::setRelativeRoot(directory);
        write({});
        orv::EngineOptions options;
        options.configDir = directory + "/config";
        engine = std::make_unique<orv::Engine>(platform, options);
        orv::FormCreate(*engine);
    }
    void write(const std::vector<uint8_t>& definition) {
        std::vector<uint8_t> stored(definition.size());
        // Negation modulo 256 is its own inverse: 0x01 is stored as 0xFF, and negating that gives
        // 0x01 back; 0 stays 0.
        for (size_t i = 0; i < definition.size(); ++i) stored[i] = static_cast<uint8_t>(-definition[i]);
        orv::tool::writeArchive("qv_data.kvt", orv::IndexLayout::ShortName, 16,
                                {{"main", orv::tool::encodeScriptText("=\n", "main")}, {"map", stored}, {"seltree", stored}});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    orv::Engine& e = *fixture.engine;
    fixture.write(std::vector<uint8_t>(data, data + std::min<size_t>(size, 16384)));
    // The archive has just been rewritten, so it is loaded again before anything is opened from
    // it.
    e.archives.loadAll("");
    // The engine outlives the run, so the previous input's tree and selection are cleared here.
    e.choices.tree = orv::SelectionTreeState{};
    e.loop.SelectActive = 0;
    // The size test guards data[0]. A first byte of 0x41 opens "A"; 0x80 or above, or an empty
    // input, opens "map".
    orv::openClickMap(e, size > 0 && data[0] < 0x80 ? "A" : "map");
    for (int y = 0; y < 600; y += 150) {
        orv::hoverClickMap(e, 400, y);
        orv::pickHotspot(e, 400, y);
    }
    orv::loadSelectionTrees(e);
    for (const char* tree : {"0", "1", "4", "9"}) {
        orv::openSelectionTree(e, tree);
        // Seven rows, y = 100 to 460, are each hovered at two x positions.
        for (int y = 100; y < 500; y += 60) {
            orv::hoverSelectionTree(e, 60, y);
            orv::hoverSelectionTree(e, 200, y);
        }
    }
    return 0;
}
