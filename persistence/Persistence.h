// Saving and loading: the save/load screens and the global progress data.
#pragma once

#include <string_view>

namespace orv {

struct Engine;

void openSaveScreen(Engine& engine);
void openLoadScreen(Engine& engine);
// A slot holds only the script mode, so saving is allowed in it and in the training map
// (saved as the script mode, entered again by running its line), never in another
// screen's mode or while a scene replays from the viewer or the recollection screen.
// Every way to save asks this: the dialog, quick save, the menus and the keys.
bool savingAllowed(const Engine& engine);
// Saves the game into slot 1..99. `quiet` (the save/load dialog) keeps auto mode, plays
// no sound and shows no notice. A slot is replaced whole or not at all; false when it
// could not be written or saving is not allowed now.
bool saveGame(Engine& engine, int slot, bool quiet);
// Loads slot 1..99. A missing slot changes nothing; a damaged one is refused with a
// message and changes nothing either. True when the game was loaded.
bool loadGame(Engine& engine, int slot, bool quiet);
// Tells the player that slot `slot` could not be written, so that a failed save is never
// taken for a done one.
void reportSaveFailure(Engine& engine, int slot);
// Rewrites the comment of an existing slot (Shift-JIS, cut to 30 bytes at a character
// boundary).
void writeSlotComment(Engine& engine, int slot, std::string_view comment);
// Slot 99 with the comment "Quick Save"; the last-saved slot stays as it was. Nothing
// happens where saving is not allowed; a slot that cannot be written is reported.
void quickSave(Engine& engine);
void quickLoad(Engine& engine);
// Runs the settings dialog modally.
void runSettingsDialog(Engine& engine);
// "gameinit": clears the game variables.
void commandGameinit(Engine& engine);
// "gameclr": counts a cleared game.
void commandGameclr(Engine& engine);
// Start-up, once: reads the record slots ("kaiso.dat", created when missing) and merges
// "save0.dat" into memory, taking the character change counter from it, then writes all
// global progress back (persistence/GlobalData.h).
void readGlobalData(Engine& engine);
// After a save, before and after a load, at the end of `gameclr` and when the player
// closes the window: merges "save0.dat" into memory and writes all global progress back.
void saveGlobalData(Engine& engine);

}  // namespace orv
