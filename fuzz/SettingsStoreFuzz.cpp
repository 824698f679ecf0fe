// Reads arbitrary bytes as the settings store's INI file: values are looked up as the
// engine reads them, then one is written and must read back as written, with the rest
// of the file left readable. The store lives in a folder of its own under the temporary
// directory, named by its full path, so the working directory is never touched.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/SettingsStore.h"

namespace {

const char* const Key = "Software\\VORNHALDE";
const char* const Sections[] = {"KORDAVEN", "kordaven", "tavo", ""};
const char* const Names[] = {"FontName", "fontsize", "RC_MODE", "CDDir", "GV00", "x"};

struct Store {
    Store() {
        char pattern[] = "/tmp/orvante-inifuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        store = std::make_unique<orv::SettingsStore>(made);
        file = store->fileForKey(Key);
        if (file.empty()) std::abort();
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    }
    std::unique_ptr<orv::SettingsStore> store;
    std::string file;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Store s;
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    { std::ofstream(s.file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1)); }
    for (const char* section : Sections)
        for (const char* name : Names) {
            s.store->readText(Key, section, name, "");
            s.store->readInt(Key, section, name, -1);
        }
    const char* section = Sections[choice % 3];
    const char* name = Names[(choice >> 2) % 6];
    const std::string value = "v" + std::to_string(choice);
    s.store->writeText(Key, section, name, value);
    if (s.store->readText(Key, section, name, "") != value) std::abort();
    return 0;
}
