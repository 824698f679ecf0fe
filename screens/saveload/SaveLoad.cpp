#include "screens/saveload/SaveLoad.h"

#include "engine/Engine.h"
#include "engine/ModalDialog.h"
#include "persistence/Persistence.h"
#include "screens/saveload/SaveLoadDialog.h"

namespace orv {

void runSaveLoadScreen(Engine& e, SaveLoadMode mode) {
    if (mode == SaveLoadMode::Save && !savingAllowed(e)) return;
    const bool scriptActive = e.script.ScriptActive;
    e.script.ScriptActive = false;
    SaveLoadDialog dialog(e, mode);
    runDialog(e, dialog);
    // The slot records the script as it runs, not as the dialog held it.
    e.script.ScriptActive = scriptActive;
    const auto& choice = dialog.choice();
    if (!choice || e.loop.WindowClosed) return;
    if (mode == SaveLoadMode::Load) {
        loadGame(e, choice->slot, true);
        return;
    }
    // The comment goes into a slot that was written, never over one that was not.
    if (saveGame(e, choice->slot, true)) writeSlotComment(e, choice->slot, choice->comment);
    else reportSaveFailure(e, choice->slot);
}

}  // namespace orv
