// Until the backlog views land, they record that they were asked for.
#include "text/BacklogView.h"

#include "engine/Engine.h"

namespace orv {

void openBacklog(Engine& e) { logCall(e, "openBacklog"); }
void closeBacklog(Engine& e) { logCall(e, "closeBacklog"); }
void backlogMouseMove(Engine&, int, int) {}
void backlogMouseDown(Engine& e, bool, int, int) { logCall(e, "backlogMouseDown"); }
void backlogMouseUp(Engine&) {}
void backlogWheel(Engine& e, int delta) { logCall(e, "backlogWheel", std::to_string(delta)); }
void enterPageRewind(Engine& e) { logCall(e, "enterPageRewind"); }
void stepPageRewind(Engine& e, int direction) { logCall(e, "stepPageRewind", std::to_string(direction)); }
void leavePageRewind(Engine& e) { logCall(e, "leavePageRewind"); }
void hideWindowView(Engine& e) { logCall(e, "hideWindowView"); }
void endHiddenWindowView(Engine& e) { logCall(e, "endHiddenWindowView"); }
void showPanicScreen(Engine& e) { logCall(e, "showPanicScreen"); }
void endPanicScreen(Engine& e) { logCall(e, "endPanicScreen"); }

}  // namespace orv
