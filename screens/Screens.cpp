// Until the system screens land, their operations record that they were asked for.
#include "screens/Screens.h"

#include "engine/Engine.h"
#include "modes/training/Training.h"

namespace orv {

void commandViewer(Engine& e, const char* argument) { logCall(e, "viewer", argument); }
void commandKaisou(Engine& e) { logCall(e, "kaisou"); }
void endViewerReplay(Engine& e) { logCall(e, "endViewerReplay"); }
void endRecollectionReplay(Engine& e) { logCall(e, "endRecollectionReplay"); }
void buildViewerPictureList(Engine&) {}
void loadFlashbackIndex(Engine&) {}
void reportScriptVisited(Engine&, std::string_view) {}
void viewerClick(Engine& e, bool, int, int) { logCall(e, "viewerClick"); }
void viewerMouseMove(Engine&, int, int) {}
void recollectionClick(Engine& e, bool, int, int) { logCall(e, "recollectionClick"); }
void recollectionMouseMove(Engine&, int, int) {}
void recollectionMouseUp(Engine&) {}
void viewerPass(Engine&) {}
void recollectionTick(Engine&) {}

}  // namespace orv
