/*
 * Holds the lists that static ToolCommand and GamePacker objects join during start-up. Each list
 * is a function-local static, built on first use, so initialisation order between source files
 * does not matter.
 */
#include "tools/ToolCommand.h"

namespace orv::tool {

int exitStatus = 0;

std::vector<RegisteredCommand>& registeredCommands() {
    static std::vector<RegisteredCommand> commands;
    return commands;
}

ToolCommand::ToolCommand(const char* name, Setup setup) {
    registeredCommands().push_back({name, std::move(setup)});
}

std::vector<RegisteredPacker>& registeredPackers() {
    static std::vector<RegisteredPacker> packers;
    return packers;
}

GamePacker::GamePacker(int order, const char* name, Pack pack) {
    registeredPackers().push_back({order, name, std::move(pack)});
}

}  // namespace orv::tool
