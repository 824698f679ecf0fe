/*
 * Builds a throwaway folder in the system's temporary directory for the explorer to play in. The
 * constructor creates it, and fill() links the game's files, writes the CDDir setting and changes
 * the current directory; the destructor goes back and deletes everything. The current directory
 * belongs to the whole process, so relative paths change their meaning while a copy exists.
 */
#include "tools/ExploreGameCopy.h"

#include <stdlib.h>

#include "platform/SettingsStore.h"
#include "tools/ToolCommand.h"

namespace orv::tool {

namespace fs = std::filesystem;

GameCopy::GameCopy(const ExploreOptions& options) {
    std::string pattern = (fs::temp_directory_path() / "orvante-explore-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw ToolError("cannot make a working directory for the explorer");
    root = pattern;
    // The destructor does not run for a constructor that throws, so a half-filled folder is
    // removed here.
    try {
        fill(options);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(root, ignored);
        throw;
    }
}

// The player's global data stays behind: the explorer plays every route as a first play.
void GameCopy::fill(const ExploreOptions& options) {
    gameDir = (root / "game").string();
    configDir = (root / "config").string();
    fs::create_directories(gameDir);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(options.gameDir, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "save0.dat" || name == "kaiso.dat") continue;
        fs::create_symlink(fs::absolute(entry.path()), root / "game" / name);
    }
    if (error) throw ToolError(options.gameDir + ": cannot read the game directory");
    SettingsStore(configDir).writeText("Software\\VORNHALDE", "KORDAVEN", "CDDir",
                                       options.cdDir == "NULL" ? gameDir + "/" : options.cdDir);
    previousDirectory = fs::current_path(error);
    fs::current_path(gameDir);
}

GameCopy::~GameCopy() {
    std::error_code error;
    // Leaves the folder before deleting it. Errors go into a variable because a destructor must
    // not throw.
    fs::current_path(previousDirectory, error);
    fs::remove_all(root, error);
}

}  // namespace orv::tool
