// The save/load screens open the save/load dialog.
#include "persistence/Persistence.h"

#include "screens/saveload/SaveLoad.h"

namespace orv {

void openSaveScreen(Engine& e) { runSaveLoadScreen(e, SaveLoadMode::Save); }
void openLoadScreen(Engine& e) { runSaveLoadScreen(e, SaveLoadMode::Load); }

}  // namespace orv
