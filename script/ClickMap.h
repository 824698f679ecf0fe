// Click maps over a picture, and the pick continuation the choice kinds share.
#pragma once

namespace orv {

struct Engine;

// `clickmap NAME`: reads the map's hotspots from the definition script "map", then the
// option block after the command.
void openClickMap(Engine& engine, const char* name);
void hoverClickMap(Engine& engine, int x, int y);
// A left or right click: picks the hotspot under the pointer, if any.
void pickHotspot(Engine& engine, int x, int y);

// Adds a pick to the choice record while recording.
void recordChoice(Engine& engine, int option);
// Continues the script at the picked option's target and closes the choice.
void continueAtOption(Engine& engine, int option);

}  // namespace orv
