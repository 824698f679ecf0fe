// The route explorer: plays a game headless by itself, takes every option of every
// decision, and maps where each leads: the endings, the errors, the dead ends, and what
// no path reaches or uses.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orv::tool {

struct ExploreOptions {
    std::string gameDir;     // absolute
    std::string cdDir = "NULL";  // the installation value, for the archives that allow it
    std::string fromScript;  // empty: the game's own start
    std::string fromLabel;
    uint64_t maxPaths = 0;   // stop queueing new paths after this many (0: no limit)
    int jobs = 1;
    bool progress = false;   // a progress line on stderr
};

// Where one option led: another decision, an ending or a dead end.
struct Target {
    enum Kind { Decision, Ending, DeadEnd } kind = Decision;
    uint64_t decision = 0;  // for a decision: its state hash
    std::string name;       // for an ending or a dead end: its name
};

struct RouteEdge {
    uint64_t from = 0;  // the decision's state hash; StartNode for the game's start
    int option = -1;
    std::string caption;
    Target to;
    std::vector<std::string> endingsOnTheWay;  // endings passed that the path went on from
    std::vector<std::string> errors;           // script errors met on the way
};

struct DecisionNode {
    std::string kind;    // "choice", "click map", ...
    std::string script;  // where the decision opened
    int line = 0;
    std::vector<std::string> options;
};

struct EndingInfo {
    std::string kind;    // "return to the title", "exitgame", "end of the story"
    std::string script;
    std::vector<std::string> labels;      // the labels of that script the story ran through
    std::set<std::string> states;         // the flags and variables set at the ending
};

constexpr uint64_t StartNode = 0;

// One visit of the extras pass: a screen's pages, or a scene it replayed.
struct ExtrasVisit {
    std::vector<std::string> way;     // "回想", the scene's title; "おまけ", the view, ...
    std::vector<std::string> errors;  // script errors met in it
    std::string deadEnd;              // empty when the screen came back
};

struct ExploreResult {
    std::map<uint64_t, DecisionNode> decisions;
    std::vector<RouteEdge> edges;
    std::map<std::string, EndingInfo> endings;
    std::set<std::string> deadEnds;
    std::vector<std::string> unreachedScripts;
    std::vector<std::string> unreachedLabels;                 // "SCRIPT:label"
    std::map<std::string, std::vector<std::string>> unused;   // "pictures", "voices", ... -> names
    // "viewer pictures", "viewer scenes", "recollection scenes" -> what no path unlocks
    std::map<std::string, std::vector<std::string>> neverUnlocked;
    std::vector<ExtrasVisit> extras;
    uint64_t pathsRun = 0;
    bool truncated = false;  // --max-paths stopped it before every path was run
};

// Throws ToolError when the game cannot start or --from names what is not there.
ExploreResult exploreGame(const ExploreOptions& options);

}  // namespace orv::tool
