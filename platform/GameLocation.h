// Where the player's game is when the command line names none, and the per-user folder
// that plays an installed, read-only demo (its saves must go somewhere the player owns).
#pragma once

#include <optional>
#include <string>

namespace orv {

struct DefaultGame {
    std::string directory;  // the game to play
    bool installed = false; // the demo installed beside the program (share/orvante/demo-game)
};

// The directory of the running executable ("." when it cannot be told).
std::string executableDirectory();

// The executable's own directory when it holds a game, else the demo installed under
// the executable's prefix when there is one, else `builtDemo`.
DefaultGame findDefaultGame(const std::string& executableDir, const std::string& builtDemo);

// Where the player's copy of the installed demo lives: $XDG_DATA_HOME/orvante/demo-game,
// else ~/.local/share/orvante/demo-game; empty when no home is known.
std::string defaultPlayDirectory();

// Makes `playDir` a game directory that plays `gameDir`: a link to each of its files,
// renewed on every start so that an updated installation is picked up. The player's own
// files there (saves, global progress, record slots) are never touched. Returns an error
// text, or nothing when the folder is ready.
std::optional<std::string> preparePlayDirectory(const std::string& gameDir, const std::string& playDir);

}  // namespace orv
