// Until saving lands, the save and load operations record that they were asked for.
#include "persistence/Persistence.h"

#include "engine/Engine.h"

namespace orv {

void openSaveScreen(Engine& e) { logCall(e, "openSaveScreen"); }
void openLoadScreen(Engine& e) { logCall(e, "openLoadScreen"); }
void quickSave(Engine& e) { logCall(e, "quickSave"); }
void quickLoad(Engine& e) { logCall(e, "quickLoad"); }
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
