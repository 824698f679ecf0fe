// Until the card battle lands, its command records that it was asked for.
#include "modes/Modes.h"

#include "engine/Engine.h"
#include "modes/training/Training.h"

namespace orv {

void commandBattle(Engine& e) { logCall(e, "battle"); }
// Start-up: the pictures the training panels and the status overlay draw from.
void initialiseTrainingMode(Engine& e) { loadTrainingPictures(e); }
void battleClick(Engine& e, bool, int, int) { logCall(e, "battleClick"); }

}  // namespace orv
