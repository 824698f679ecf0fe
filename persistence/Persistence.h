// Saving and loading: the save/load screens and the global progress data.
#pragma once

namespace orv {

struct Engine;

void openSaveScreen(Engine& engine);
void openLoadScreen(Engine& engine);
void quickSave(Engine& engine);
void quickLoad(Engine& engine);
// Runs the settings dialog modally.
void runSettingsDialog(Engine& engine);
// "gameinit": clears the game variables.
void commandGameinit(Engine& engine);
// "gameclr": counts a cleared game.
void commandGameclr(Engine& engine);
// Reads the global progress at start-up and merges it on save, load and close.
void readGlobalData(Engine& engine);
void saveGlobalData(Engine& engine);

}  // namespace orv
