// Static checks of a game's scripts.
#pragma once

#include <string>
#include <vector>

#include "archive/ArchiveSet.h"

namespace orv::tool {

// One line per problem, "SCRIPT:LINE: what is missing", in script-name order.
std::vector<std::string> lintGame(const ArchiveSet& archives);

}  // namespace orv::tool
