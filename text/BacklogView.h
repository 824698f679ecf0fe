// The views that look back at the story or away from it: the backlog list with voice
// replay, page rewind, the hidden message window and the panic picture. Each owns the
// whole picture area while it is up (OverlayActive) and gives the screen back exactly
// as it found it.
//
// Index of this file:
//   - the views' state
//   - the backlog list
//   - page rewind
//   - the hidden window and the panic picture
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/Image.h"

namespace orv {

struct Engine;

// --- The views' state --------------------------------------------------------------------

constexpr int BacklogVisibleRows = 29;

struct BacklogViewState {
    // While the backlog is open: the darkened scene with the bar blended in, and the
    // pictures "sys_bl_bar", "sys_bl_cur", "sys_blVR" and "sys_blVR2" (each empty when
    // the game lacks it, so that element is not drawn). All empty while closed.
    Image backdrop;
    Image bar;
    Image cursor;
    Image replay;
    Image replayLit;
    int32_t ScrollOffset = 0;  // lines scrolled back from the newest
    // The voice a click on each visible row replays; empty for none.
    std::array<std::string, BacklogVisibleRows> RowVoices;
    int32_t PressState = 0;  // 0 none, 1 up arrow, 2 down arrow, 3 dragging the bar
    int32_t ArrowHover = 0;  // 0 none, 1 up arrow lit, 2 down arrow lit
    int32_t HoverRow = 0;
    int32_t LastDragOffset = 0;

    // Page rewind: how many pages back the view stands (2: the page before the current).
    int32_t RewindDepth = 0;

    // What the screen showed when the hidden-window view / the panic picture came up.
    Image hiddenWindowScreen;
    Image panicScreen;
    // BusyEffect as it was before the panic picture raised it, given back when it goes.
    bool busyBeforePanic = false;
};

// --- The backlog list --------------------------------------------------------------------
// Every operation but openBacklog does nothing while the backlog is closed.

// Opens the list over the darkened scene, newest lines at the bottom. Refused while no
// game is in progress (S028 = 0) and while it is already open.
void openBacklog(Engine& engine);
// Gives back the screen as it was when the list opened.
void closeBacklog(Engine& engine);
// The list at the current scroll offset into ScreenBuffer and onto the visible area.
void drawBacklog(Engine& engine);
void backlogMouseMove(Engine& engine, int x, int y);
// The right button closes the list; the left one works the arrows, the bar and the
// voice rows. An arrow press pauses 50 ms on the platform's clock to show itself.
void backlogMouseDown(Engine& engine, bool rightButton, int x, int y);
void backlogMouseUp(Engine& engine);
// delta > 0 scrolls four lines back, otherwise four lines towards the newest.
void backlogWheel(Engine& engine, int delta);

// --- Page rewind -------------------------------------------------------------------------

// Shows the page before the current one (engine mode ModePageRewind). Refused while no
// game is in progress and while fewer than two pages are stored.
void enterPageRewind(Engine& engine);
// direction 1 steps further back (at most 19 pages before the current one, never before
// the first page stored); anything else towards the present, leaving the rewind from
// the page before the current one.
void stepPageRewind(Engine& engine, int direction);
// Back to the live page: rebuilds the scene and presents it at once.
void leavePageRewind(Engine& engine);

// --- The hidden window and the panic picture ---------------------------------------------

// Shows the scene without the message window (engine mode ModeWindowHidden) until
// endHiddenWindowView. Refused while no game is in progress.
void hideWindowView(Engine& engine);
void endHiddenWindowView(Engine& engine);
// Mutes the sound and covers the picture area with "panic.bmp" from the game directory,
// its top-left part on black when it is not 800x600; a missing or unreadable file
// leaves the screen as it is. Holds the script and the timer (BusyEffect) until
// endPanicScreen.
void showPanicScreen(Engine& engine);
void endPanicScreen(Engine& engine);

}  // namespace orv
