// Until the save slots land, quick save and quick load record that they were asked for.
#include "persistence/Persistence.h"

#include "engine/Engine.h"

namespace orv {

void quickSave(Engine& e) { logCall(e, "quickSave"); }
void quickLoad(Engine& e) { logCall(e, "quickLoad"); }

}  // namespace orv
