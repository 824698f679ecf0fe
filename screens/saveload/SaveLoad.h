// The save/load screen as the engine opens it.
#pragma once

#include "screens/saveload/SaveLoadRules.h"

namespace orv {

struct Engine;

// Shows the save/load dialog in `mode` and carries out the player's choice once it has
// closed: a save writes the slot and then its comment, or tells the player it failed; a
// load resumes the slot. The script stands still while the dialog is up and goes on as
// it was when it closes without a load. Saving is refused where saving is not allowed
// (persistence/Persistence.h `savingAllowed`): the dialog does not open.
void runSaveLoadScreen(Engine& engine, SaveLoadMode mode);

}  // namespace orv
