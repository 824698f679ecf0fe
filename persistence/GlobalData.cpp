// The player's progress across games: the script commands that clear and count games,
// and the global data files (until they land, reading and writing them does nothing).
#include "persistence/Persistence.h"

#include "engine/Engine.h"

namespace orv {

// A new game's state: the story's flags and counters. What belongs to the player (E
// flags, S and G, the names, read marks) stays.
void commandGameinit(Engine& e) {
    e.vars.F.clear();
    e.vars.T.clear();
    e.vars.V.fill(0);
}

// One more clear of the game, counted under the second key; the engine's own "Clear"
// value, read at start-up, is never written.
void commandGameclr(Engine& e) {
    const int count = e.store.readInt(ClearCountKey, ClearCountSection, "Clear", 0) + 1;
    e.store.writeInt(ClearCountKey, ClearCountSection, "Clear", count);
    e.vars.S[100] = count;
    e.vars.E.set(999, true);
    saveGlobalData(e);
}

void readGlobalData(Engine&) {}
void saveGlobalData(Engine&) {}

}  // namespace orv
