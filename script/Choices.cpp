// Until choices land, their commands record that they were asked for.
#include "script/Choices.h"

#include "engine/Engine.h"

namespace orv {

void commandSelect(Engine& e) { logCall(e, "select"); }
void commandClickmap(Engine& e, const char* argument) { logCall(e, "clickmap", argument); }
void commandSeltree(Engine& e, const char* argument) { logCall(e, "seltree", argument); }
void choiceClick(Engine& e, int, int) { logCall(e, "choiceClick"); }
void choiceRightClick(Engine& e, int, int) { logCall(e, "choiceRightClick"); }
void choiceMouseMove(Engine&, int, int) {}
void AskConfirm(Engine& e, int kind) { logCall(e, "AskConfirm", std::to_string(kind)); }
void confirmClick(Engine& e, bool, int, int) { logCall(e, "confirmClick"); }
void confirmMouseMove(Engine&, int, int) {}
void returnToTitle(Engine& e) { logCall(e, "returnToTitle"); }

}  // namespace orv
