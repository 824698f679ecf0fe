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
// Clears the page for new text and brings the window up.
void clearMessageWindow(Engine& engine);
// Stores the speaker's name as row 0 of the page (at most 99 bytes) and shows it.
void setSpeakerRow(Engine& engine, std::string_view name);
void refreshTextLayout(Engine& engine);
// Draws ruby text above the text at (x, y).
void drawRuby(Engine& engine, std::string_view text, int x, int y);
void eraseClickIcon(Engine& engine);
void animateClickIcon(Engine& engine);

void commandWinOpen(Engine& engine);
void commandWinClose(Engine& engine);
void commandTwSet(Engine& engine, int32_t shown);
void commandMode(Engine& engine, int32_t mode);
void commandMark(Engine& engine, int32_t number);

}  // namespace orv
