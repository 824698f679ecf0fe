// How orvante-tool's subcommands plug in: each file that implements one declares a
// static ToolCommand, which adds its CLI11 subcommand to the application at start.
// A subcommand reports failure by throwing ToolError with one line naming the file
// and what is wrong; orvante-tool prints it to stderr and exits 1.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace orv::tool {

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Exit status a subcommand may set without an error message (`find` when not found).
extern int exitStatus;

struct ToolCommand {
    using Setup = std::function<void(CLI::App& app)>;
    ToolCommand(const char* name, Setup setup);
};

struct RegisteredCommand {
    const char* name;
    ToolCommand::Setup setup;
};
std::vector<RegisteredCommand>& registeredCommands();

// One stage of `build-game`: reads its part of the source tree and writes its archives
// into the output directory. Stages run side by side, each on a thread of its own, and
// must share nothing but what they only read; `order` (scripts first) is the order in
// which their problems count. `problems` collects one line per fault; the build fails
// with the problems of the first stage that has any.
struct GameSource {
    std::string sourceDir;
    std::string outputDir;
    std::vector<std::string>* problems;
};
struct GamePacker {
    using Pack = std::function<void(const GameSource& source)>;
    GamePacker(int order, const char* name, Pack pack);
};
struct RegisteredPacker {
    int order;
    const char* name;
    GamePacker::Pack pack;
};
std::vector<RegisteredPacker>& registeredPackers();

}  // namespace orv::tool
