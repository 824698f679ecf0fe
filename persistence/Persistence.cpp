// Until the save/load screen lands, opening it records that it was asked for.
#include "persistence/Persistence.h"

#include "engine/Engine.h"

namespace orv {

void openSaveScreen(Engine& e) { logCall(e, "openSaveScreen"); }
void openLoadScreen(Engine& e) { logCall(e, "openLoadScreen"); }

}  // namespace orv
