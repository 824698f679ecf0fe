// Until saving lands, these operations record that they were asked for.
#include "persistence/Persistence.h"

#include "engine/Engine.h"

namespace orv {

void openSaveScreen(Engine& e) { logCall(e, "openSaveScreen"); }
void openLoadScreen(Engine& e) { logCall(e, "openLoadScreen"); }
void quickSave(Engine& e) { logCall(e, "quickSave"); }
void quickLoad(Engine& e) { logCall(e, "quickLoad"); }
void commandGameinit(Engine& e) { logCall(e, "gameinit"); }
void commandGameclr(Engine& e) { logCall(e, "gameclr"); }
void readGlobalData(Engine&) {}
void saveGlobalData(Engine&) {}

}  // namespace orv
