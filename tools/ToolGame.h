// Shared pieces of orvante-tool's subcommands: opening a game directory the way the
// engine does, and writing archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "archive/ArchiveSet.h"

namespace CLI {
class App;
}

namespace orv::tool {

// Adds the --game DIR (required) and --config-dir DIR options to a subcommand.
struct GameOptions {
    std::string gameDir;
    std::string configDir;
    void addTo(CLI::App& command);
};

// Makes `gameDir` the current directory (as the engine does), reads the installation
// value CDDir from the settings store found as the engine finds it, and loads every
// archive index. Paths the caller will write must be made absolute before this call.
// Throws ToolError when the directory cannot be entered.
ArchiveSet openGame(const GameOptions& options);

std::string absolutePath(const std::string& path);
// `text` with its ASCII letters in lower case: file names and extensions of a source
// tree compare without regard to case.
std::string lowerAscii(std::string text);

struct PackEntry {
    std::string name;
    std::vector<uint8_t> bytes;
};
// The bytes of an archive holding `entries` in order: the index in the given layout,
// then the entry data. Throws ToolError for a name that does not fit the name field
// (15 characters in the short-name layout, nameWidth - 1 in the sized one).
std::vector<uint8_t> buildArchive(IndexLayout layout, int nameWidth, const std::vector<PackEntry>& entries);
// Writes an archive file atomically; throws ToolError naming the file on failure.
void writeArchive(const std::string& path, IndexLayout layout, int nameWidth,
                  const std::vector<PackEntry>& entries);

}  // namespace orv::tool
