// Loads arbitrary bytes as a save slot into a small running engine. An input of a slot's
// size is the slot itself; any other input is a patch over a valid slot saved at start
// (a 4-byte offset, then the bytes to put there), so the fuzzer reaches the checks behind
// the size test; a short raw copy is tried as a slot as well. The game lies in a folder of
// its own, reached without changing the current directory, so a corpus named by a
// relative path keeps working.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "persistence/Persistence.h"
#include "persistence/SaveSlotFile.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/ScriptEncoding.h"
#include "tools/ToolGame.h"

namespace {

const char* const MainScript = "*gra S800 0\n>ミナ\n一頁目\n\\\n*call sub\n二頁目\n\\\n";
const char* const SubScript = "呼ばれた\n\\\n";

struct Fixture {
    orv::HeadlessPlatform platform;
    std::unique_ptr<orv::Engine> engine;
    std::vector<uint8_t> validSlot;

    Fixture() {
        char pattern[] = "/tmp/orvante-slotfuzz-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        orv::tool::writeArchive(dir + "/qv_data.kvt", orv::IndexLayout::ShortName, 16,
                                {{"main", orv::tool::encodeScriptText(MainScript, "main")},
                                 {"sub", orv::tool::encodeScriptText(SubScript, "sub")}});
        orv::setRelativeRoot(dir);
        orv::EngineOptions options;
        options.configDir = dir + "/config";
        options.seeded = true;
        orv::SettingsStore(options.configDir).writeText("Software\\VORNHALDE", "KORDAVEN", "CDDir", dir + "/");
        engine = std::make_unique<orv::Engine>(platform, options);
        orv::FormCreate(*engine);
        for (int pass = 0; pass < 200 && engine->loop.TextWait == orv::WaitNone; ++pass) orv::runPass(*engine);
        orv::saveGame(*engine, 1, true);
        validSlot = orv::readWholeFile(orv::slotFileName(1)).value_or(std::vector<uint8_t>{});
        if (validSlot.size() != orv::SlotFileSize) std::abort();
    }
};

void loadBytes(Fixture& fixture, const std::vector<uint8_t>& bytes, bool quiet) {
    orv::writeFileAtomic(orv::slotFileName(2), bytes);
    orv::loadGame(*fixture.engine, 2, quiet);
    // A few passes over whatever was loaded.
    for (int pass = 0; pass < 4; ++pass) orv::runPass(*fixture.engine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    if (size == orv::SlotFileSize) {
        loadBytes(fixture, std::vector<uint8_t>(data, data + size), true);
        return 0;
    }
    if (size < 4) {
        loadBytes(fixture, std::vector<uint8_t>(data, data + size), true);
        return 0;
    }
    uint32_t offset = 0;
    std::memcpy(&offset, data, 4);
    std::vector<uint8_t> slot = fixture.validSlot;
    offset %= orv::SlotFileSize;
    const size_t count = std::min<size_t>(size - 4, orv::SlotFileSize - offset);
    std::memcpy(slot.data() + offset, data + 4, count);
    loadBytes(fixture, slot, (data[0] & 1) != 0);
    return 0;
}
