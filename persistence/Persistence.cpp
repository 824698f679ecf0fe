// Until saving lands, these operations record that they were asked for.
#include "persistence/Persistence.h"

#include "engine/Engine.h"

namespace orv {

void openSaveScreen(Engine& e) { logCall(e, "openSaveScreen"); }
void openLoadScreen(Engine& e) { logCall(e, "openLoadScreen"); }
void commandGameinit(Engine& e) { logCall(e, "gameinit"); }
void commandGameclr(Engine& e) { logCall(e, "gameclr"); }
void readGlobalData(Engine&) {}
void saveGlobalData(Engine&) {}

}  // namespace orv
