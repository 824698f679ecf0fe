// Until the system screens land, their operations record that they were asked for.
#include "screens/Screens.h"

#include "engine/Engine.h"
#include "modes/training/Training.h"

namespace orv {

void commandRoll(Engine& e, const char* argument) { logCall(e, "roll", argument); }
void commandKaisou(Engine& e) { logCall(e, "kaisou"); }
void commandSetname(Engine& e) { logCall(e, "setname"); }
void endRecollectionReplay(Engine& e) { e.script.ReplayOrigin = 0; }
void loadFlashbackIndex(Engine&) {}
void reportScriptVisited(Engine&, std::string_view) {}
void recollectionClick(Engine& e, bool, int, int) { logCall(e, "recollectionClick"); }
void recollectionMouseMove(Engine&, int, int) {}
void recollectionMouseUp(Engine&, int, int) {}
void pauseEndRoll(Engine&, bool) {}
void stopEndRoll(Engine&) {}
void recollectionTick(Engine&) {}

}  // namespace orv
