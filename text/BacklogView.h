// The views that look back at the story or away from it: the backlog, page rewind, the
// hidden message window and the panic picture.
#pragma once

namespace orv {

struct Engine;

void openBacklog(Engine& engine);
void closeBacklog(Engine& engine);
void backlogMouseMove(Engine& engine, int x, int y);
void backlogMouseDown(Engine& engine, bool rightButton, int x, int y);
void backlogMouseUp(Engine& engine);
void backlogWheel(Engine& engine, int delta);
void enterPageRewind(Engine& engine);
// direction 1 steps further back, anything else towards the present.
void stepPageRewind(Engine& engine, int direction);
void leavePageRewind(Engine& engine);
void hideWindowView(Engine& engine);
void endHiddenWindowView(Engine& engine);
void showPanicScreen(Engine& engine);
void endPanicScreen(Engine& engine);

}  // namespace orv
