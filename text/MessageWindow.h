// The message window: where each typed character goes on the page, page clears, the
// speaker row, and the window commands.
#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

struct Engine;

// True for the characters that may not begin a row (they stay at the row's end).
bool isLineStartForbidden(int code);

// Places one character (1 or 2 bytes) on the page at the cursor, wrapping and indenting
// as the display mode says, counts it and advances the cursor. The caller has already
// appended its bytes to the backlog.
void putCharacter(Engine& engine, const uint8_t* bytes, int length);
// Empties the page and resets the cursor.
void resetTextPage(Engine& engine);
// Clears the page for new text and brings the window up: in window mode the window
// image wipes the old text; in full-screen text mode the darkened scene comes up, with a
// short cross-fade when it was not shown yet (none while skipping).
void clearMessageWindow(Engine& engine);
// Draws the stored page again into the screen buffer and shows each cell: the name plate
// and rows 1..4 in window mode, rows 0..15 in full-screen text mode. An empty page draws
// nothing.
void redrawTextPage(Engine& engine);
// Stores the speaker's name as row 0 of the page (at most 99 bytes) and shows it.
void setSpeakerRow(Engine& engine, std::string_view name);
void refreshTextLayout(Engine& engine);
// Draws ruby text (Shift-JIS) small and white above the text at (x, y), into the screen
// buffer and onto the visible area. The cursor does not move.
void drawRuby(Engine& engine, std::string_view text, int x, int y);
// Puts back what the screen buffer holds where the click-wait icon was.
void eraseClickIcon(Engine& engine);
// One timer tick of the click-wait icon: the next of its eight frames every four ticks,
// at (720, 560) in window mode or at the cursor in full-screen text mode. Nothing while
// skipping.
void animateClickIcon(Engine& engine);

// The window commands. win_close fades the window out on a 10 ms frame clock unless
// skipping; a click cuts the fade short.
void commandWinOpen(Engine& engine);
void commandWinClose(Engine& engine);
void commandTwSet(Engine& engine, int32_t shown);
void commandMode(Engine& engine, int32_t mode);
void commandMark(Engine& engine, int32_t number);

}  // namespace orv
