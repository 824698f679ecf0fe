// Which of the story's variables the rest of a path can still read. Paths that differ
// only in flags and numbers no later line looks at lead to the same places; a decision's
// state hash leaves those out, so that such paths meet (a week of training after a story
// of many branches is explored once, not once for each way the story came there).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "script/Variables.h"

namespace orv {
struct ArchiveSet;
struct Engine;
}  // namespace orv

namespace orv::tool {

// The F, T and E flags and the V numbers that count; the S and G banks always count.
struct VariableMask {
    Variables read;  // a bit or a non-zero number for each variable that counts
};

class LiveVariables {
public:
    // Reads every script of the game. A path ends at the `endScripts` (the title): what
    // lies behind them is never read on the same path.
    LiveVariables(const ArchiveSet& archives, const std::set<std::string>& endScripts);
    // The variables the scripts the engine can still run from here (the running one, those
    // on the call stack, and all they can chain, call or roll to) can read; nothing when
    // every variable may count (a call by a name held in a string).
    std::optional<VariableMask> at(const Engine& engine) const;

private:
    struct ScriptFacts {
        std::set<std::string> targets;  // upper-case script names
        std::set<std::string> reads;    // "F011", "V2", ... as bank letter and number
        bool dynamicTarget = false;
    };
    std::map<std::string, ScriptFacts> scripts_;
    std::set<std::string> endScripts_;
};

// Variables with every variable the mask leaves out set to zero.
Variables maskedVariables(const Variables& variables, const VariableMask& mask);

}  // namespace orv::tool
