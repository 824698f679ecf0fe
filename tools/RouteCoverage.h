// What no path of the route explorer reached or used: the scripts and labels, and the
// pictures, voices, effects, music tracks and animations of the archives.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "archive/ArchiveSet.h"
#include "tools/RouteExplorer.h"

namespace orv::tool {

// What the paths met, over every worker.
struct RouteUsage {
    std::set<std::pair<std::string, int>> entriesRead;  // archive file, entry index
    std::set<std::pair<std::string, int>> entriesAfterNameEntry;  // read after a name entry
    std::set<std::string> scriptsRun;                   // loaded to run, upper-case
    std::set<std::string> dataScripts;                  // loaded as definitions
    std::set<std::string> labelsReached;                // "SCRIPT:LABEL", upper-case
};

// Fills `unused` with the entries no path read, the engine's own interface assets aside.
void findUnused(const ArchiveSet& archives, const RouteUsage& usage, ExploreResult& result);
// Fills `unreachedScripts` and `unreachedLabels`; definition scripts and the engine's own
// title return are not the story's to reach.
void findUnreached(const ArchiveSet& archives, const RouteUsage& usage, ExploreResult& result);

}  // namespace orv::tool
