// Until the game modes land, their commands record that they were asked for.
#include "modes/Modes.h"

#include "engine/Engine.h"

namespace orv {

void commandTraining(Engine& e, const char* argument) { logCall(e, "training", argument); }
void commandChgprm(Engine& e) { logCall(e, "chgprm"); }
void commandBattle(Engine& e) { logCall(e, "battle"); }
void trainingPass(Engine&) {}
void drawTrainingScreen(Engine&) {}

}  // namespace orv
