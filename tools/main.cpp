// orvante-tool: builds a game's archives from ordinary files and looks inside them.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

#include "tools/ToolCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"orvante-tool: build and inspect Orvante game archives"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "orvante-tool " ORVANTE_VERSION);
    auto commands = orv::tool::registeredCommands();
    // Sorting comes before setup because CLI11 lists subcommands in the order they are added.
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return std::string(a.name) < b.name; });
    for (auto& command : commands) command.setup(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 also throws for --help and --version; exit() prints the text and returns 0 for
        // those. Real usage errors become 2, distinct from the 1 of a ToolError.
        return app.exit(error) == 0 ? 0 : 2;
    } catch (const orv::tool::ToolError& error) {
        std::fprintf(stderr, "orvante-tool: %s\n", error.what());
        return 1;
    }
    return orv::tool::exitStatus;
}
