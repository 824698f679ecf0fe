// Until the game modes land, their commands record that they were asked for.
#include "modes/Modes.h"

#include "engine/Engine.h"

namespace orv {

void commandTraining(Engine& e, const char* argument) { logCall(e, "training", argument); }
void commandChgprm(Engine& e) { logCall(e, "chgprm"); }
void commandBattle(Engine& e) { logCall(e, "battle"); }
void initialiseTrainingMode(Engine&) {}
void trainingPass(Engine&) {}
void drawTrainingScreen(Engine&) {}
void trainingClick(Engine& e, bool, int, int) { logCall(e, "trainingClick"); }
void trainingMouseMove(Engine&, int, int) {}
void closeStatusOverlay(Engine& e) { logCall(e, "closeStatusOverlay"); }
void lightStatusButton(Engine&, bool) {}
void pressStatusButton(Engine& e) { logCall(e, "pressStatusButton"); }
void battleClick(Engine& e, bool, int, int) { logCall(e, "battleClick"); }

}  // namespace orv
