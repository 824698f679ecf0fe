// Until the system screens land, their operations record that they were asked for.
#include "screens/Screens.h"

#include "engine/Engine.h"
#include "modes/training/Training.h"

namespace orv {

void commandRoll(Engine& e, const char* argument) { logCall(e, "roll", argument); }
void commandSetname(Engine& e) { logCall(e, "setname"); }
void pauseEndRoll(Engine&, bool) {}
void stopEndRoll(Engine&) {}

}  // namespace orv
