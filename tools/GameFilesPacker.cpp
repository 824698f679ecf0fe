// The build-game stage for plain files: what the source tree's `files/` folder holds is
// copied as it is into the game directory, beside the archives, for what the engine
// reads from the game directory itself rather than from an archive ("panic.bmp").
#include <algorithm>
#include <filesystem>

#include "platform/Files.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv::tool {
namespace {

namespace fs = std::filesystem;

// A copied file must not take the place of an archive another stage writes.
bool looksLikeArchive(const std::string& name) {
    const std::string lower = lowerAscii(name);
    return lower.rfind("qv_", 0) == 0 && lower.size() > 4 && lower.substr(lower.size() - 4) == ".kvt";
}

void copyFile(const GameSource& source, const fs::path& file) {
    const std::string name = file.filename().string();
    if (looksLikeArchive(name)) {
        source.problems->push_back(file.string() + ": a plain file may not have an archive's name");
        return;
    }
    std::optional<std::vector<uint8_t>> bytes = readWholeFile(file.string());
    if (!bytes) {
        source.problems->push_back(file.string() + ": cannot be read");
        return;
    }
    if (!writeFileAtomic((fs::path(source.outputDir) / name).string(), *bytes))
        source.problems->push_back((fs::path(source.outputDir) / name).string() + ": cannot be written");
}

void packFiles(const GameSource& source) {
    const fs::path folder = fs::path(source.sourceDir) / "files";
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
        else if (entry.is_directory()) source.problems->push_back(entry.path().string() + ": folders inside files/ are not copied");
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) copyFile(source, file);
}

const GamePacker filesPacker(40, "files", packFiles);

}  // namespace
}  // namespace orv::tool
