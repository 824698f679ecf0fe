// What the route explorer found, read off its route map: the shortest choices to each
// ending, error and dead end, the number of paths to each ending, and the report as text,
// JSON and Graphviz DOT.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "tools/RouteExplorer.h"

namespace orv::tool {

struct RouteStep {
    std::string decision;  // "choice at CAPE:37"
    std::string option;    // the caption taken
};
using Route = std::vector<RouteStep>;

struct Finding {
    std::string name;
    Route shortest;
    uint64_t paths = 0;  // different choice sequences that reach it (endings; loops taken once)
};

struct RouteSummary {
    std::vector<Finding> endings, errors, deadEnds;
};

RouteSummary summarise(const ExploreResult& result);

std::string reportText(const ExploreResult& result, const RouteSummary& summary);
nlohmann::json reportJson(const ExploreResult& result, const RouteSummary& summary);
// Decisions and endings as nodes, options as edges, decisions grouped by script.
std::string reportDot(const ExploreResult& result);

}  // namespace orv::tool
