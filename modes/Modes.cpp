// Until the card battle lands, its command records that it was asked for.
#include "modes/Modes.h"

#include "engine/Engine.h"

namespace orv {

void commandBattle(Engine& e) { logCall(e, "battle"); }
void battleClick(Engine& e, bool, int, int) { logCall(e, "battleClick"); }

}  // namespace orv
