// The directory the route explorer plays in: the game's archives linked into a folder of
// its own, made the current directory for the run, so that the global data and saves a
// path writes never touch the player's, and every path starts as a first play.
#pragma once

#include <filesystem>
#include <string>

#include "tools/RouteExplorer.h"

namespace orv::tool {

struct GameCopy {
    // Throws ToolError when the game directory cannot be read.
    explicit GameCopy(const ExploreOptions& options);
    // Goes back to the directory it came from and removes the copy.
    ~GameCopy();
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    std::filesystem::path root;
    std::string gameDir, configDir;
    std::filesystem::path previousDirectory;

private:
    void fill(const ExploreOptions& options);
};

}  // namespace orv::tool
