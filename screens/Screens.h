// The system screens: end roll, picture viewer, recollection, name entry, and the
// quick-button bar on the message window.
#pragma once

#include <string_view>

#include "platform/Platform.h"

namespace orv {

struct Engine;

void commandRoll(Engine& engine, const char* argument);
void commandViewer(Engine& engine, const char* argument);
void commandKaisou(Engine& engine);
void commandSetname(Engine& engine);
// Ends a scene replayed from the picture viewer / the recollection screen.
void endViewerReplay(Engine& engine);
void endRecollectionReplay(Engine& engine);
// The game goes back to its title from a replayed scene: the screen behind it is given
// up, and what it changed (the save and load state) is put back.
void leaveViewer(Engine& engine);
void leaveRecollection(Engine& engine);
// Start-up: the picture viewer's picture list ("view") and the flashback index
// ("sys_flashbak") with its visited flags.
void buildViewerPictureList(Engine& engine);
void loadFlashbackIndex(Engine& engine);
// Marks a script as visited for the flashback index.
void reportScriptVisited(Engine& engine, std::string_view name);
// The quick-button bar (screens/quickbar/QuickBar.h). Redraws it onto the screen and the
// visible area.
void redrawQuickButtons(Engine& engine);
// Lights the quick button under (x, y), and performs the lit button's action: false when
// no button took the click.
void hoverQuickBar(Engine& engine, int x, int y);
bool clickQuickBar(Engine& engine);
// The key F<kind>: acts as a click on button `kind` (1..8; 10 the training status
// button) would, when the player may use that button now; any other kind does nothing.
void pressQuickButton(Engine& engine, int kind);
// Redraws the bar with its auto gauge.
void drawAutoBar(Engine& engine);
// Mouse input of the screens that own the picture area.
// The viewer tells the middle button (close a shown picture) from the left (next one).
void viewerClick(Engine& engine, MouseButton button, int x, int y);
void viewerMouseMove(Engine& engine, int x, int y);
void recollectionClick(Engine& engine, bool rightButton, int x, int y);
void recollectionMouseMove(Engine& engine, int x, int y);
void recollectionMouseUp(Engine& engine, int x, int y);
// The rolling credits (graphics/Scrolling.cpp): a click ends them when E999 is set; a
// close ends them at once.
void srollClick(Engine& engine);
void finishSroll(Engine& engine);
// The end roll pauses while the quit question is asked.
void pauseEndRoll(Engine& engine, bool paused);
void stopEndRoll(Engine& engine);
// One pass of the picture viewer's screen.
void viewerPass(Engine& engine);
void recollectionTick(Engine& engine);

}  // namespace orv
