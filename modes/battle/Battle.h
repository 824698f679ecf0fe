// The card battle: the `battle` command opens it over the scene (engine mode 10), the
// player's clicks lay cards and choose the heroine, and its end leaves the result in
// S093, puts S000 back as it was and lets the script go on with the next line. The
// command and the mode-10 click handler are declared in modes/Modes.h.
#pragma once

#include <string>

#include "modes/battle/BattleRules.h"

namespace orv {

struct Engine;

// Ends a running battle without a result, as a return to the title does: the battle's
// pictures go, and saving is as it was before the battle. Nothing when none runs.
void abandonBattle(Engine& engine);

// --- Inside the battle (BattleScreen.cpp, BattleDrawing.cpp, BattleShows.cpp) ----------
// The character-table entry's picture name (heroines 0..4, all 5, opponents 6..10).
std::string battleEntryName(int entry);
// A heroine's battle voice line "battle_00_" + her code + three digits.
std::string battleVoiceName(int heroine, int line);
void loadBattlePictures(Engine& engine);
void freeBattlePictures(Engine& engine);
// The battle base, the status, the hand and the laid cards into ScreenBuffer.
void drawBattleScreen(Engine& engine);
void showBattleScreen(Engine& engine);
// ScreenBuffer's `area` to the visible area.
void showBattleArea(Engine& engine, Rect area);
// Fades the visible area from `from` to `to`, `step` levels a 30 ms frame.
void battleFade(Engine& engine, const Image& to, const Image& from, int step);
// The popup number of `kind` rising into place over the screen.
void showPopup(Engine& engine, int kind, int32_t value);
// One frame of it: the number `rise` rows (0..31) below its place, shown.
void drawPopupFrame(Engine& engine, int kind, int32_t value, int rise);
// The characters of `entry` composed into SceneBuffer.
void composeEntry(Engine& engine, int entry);
// Plays an attack's or a skill's voice, sound, effect and popup, then shows the status.
void playBattleShow(Engine& engine, const BattleShow& show);
// A heroine's line, if battle voices are on, waiting while it plays (at most 3 s).
void sayBattleLine(Engine& engine, int heroine, int line);

}  // namespace orv
