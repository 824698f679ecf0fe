// The system screens: end roll, picture viewer, recollection, name entry, and the
// quick-button bar on the message window.
#pragma once

#include <string_view>

namespace orv {

struct Engine;

void commandRoll(Engine& engine, const char* argument);
void commandViewer(Engine& engine, const char* argument);
void commandKaisou(Engine& engine);
void commandSetname(Engine& engine);
// Ends a scene replayed from the picture viewer / the recollection screen.
void endViewerReplay(Engine& engine);
void endRecollectionReplay(Engine& engine);
// Marks a script as visited for the flashback index.
void reportScriptVisited(Engine& engine, std::string_view name);
// Redraws the quick-button bar.
void redrawQuickButtons(Engine& engine);
// One pass of the picture viewer's screen.
void viewerPass(Engine& engine);
void recollectionTick(Engine& engine);

}  // namespace orv
