// The kinds of decision the route explorer takes every option of. Each kind is a small
// set of functions in a file of its own; a new screen that waits for the player (a
// battle, a name entry) plugs in with one such file and one line in the list of
// ExploreDecisions.cpp, and the explorer itself needs no change.
#pragma once

#include <string>
#include <vector>

namespace orv {
struct Engine;
}

namespace orv::tool {

struct DecisionKind {
    const char* name;  // how the report calls the decision: "choice", "click map", ...
    // Whether this kind of decision is open now and waits for the player.
    bool (*isOpen)(Engine& engine);
    // The options a player can take now, as the report shows each (UTF-8). An open
    // decision with no option is a dead end.
    std::vector<std::string> (*options)(Engine& engine);
    // Takes option `index` (of those options) as the player would.
    void (*take)(Engine& engine, int index);
    // Registered kinds are asked in order of `order`, the first open one wins.
    int order = 0;
    // A screen met again and again in a row (the days of a week) is decided once: the
    // option taken at the first is taken at each that follows, until a decision of
    // another kind. Otherwise every day's options multiply with the days before.
    bool samePickInARow = false;
};

struct DecisionKindRegistration {
    explicit DecisionKindRegistration(DecisionKind kind);
};

const std::vector<DecisionKind>& decisionKinds();

// The kinds of the game modes, each in its own file.
DecisionKind trainingDecision();  // ExploreTraining.cpp
DecisionKind battleDecision();    // ExploreBattle.cpp
// What one worker of an exploration has done already, for work a decision need not do
// twice on a worker (what it does leaves the same mark on the report whichever path does
// it). The explorer's platform keeps it; null on any other platform.
class WorkerMemory {
public:
    virtual ~WorkerMemory() = default;
    // True the first time `key` is asked on this worker.
    virtual bool firstTime(const std::string& key) = 0;
};
WorkerMemory* workerMemory(Engine& engine);

// The open decision, or null when the game does not wait for one.
const DecisionKind* openDecision(Engine& engine);

}  // namespace orv::tool
