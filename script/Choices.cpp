// Until choices land, their commands record that they were asked for.
#include "script/Choices.h"

#include "engine/Engine.h"

namespace orv {

void commandSelect(Engine& e) { logCall(e, "select"); }
void commandClickmap(Engine& e, const char* argument) { logCall(e, "clickmap", argument); }
void commandSeltree(Engine& e, const char* argument) { logCall(e, "seltree", argument); }

}  // namespace orv
