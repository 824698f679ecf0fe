// The quick-button bar on the message window: eight picture buttons (skip, auto, hide
// the window, quick save, quick load, backlog, replay the last voice, page rewind) and
// the auto-speed gauge.
//
// It enters through the pointer (hoverQuickBar on every move and before a click, then
// clickQuickBar), the F-keys (pressQuickButton) and the redraws other screens ask for
// (redrawQuickButtons, drawAutoBar, both in screens/Screens.h). The message window
// feeds it its backing (setQuickBarBacking) each time it composes its image. It shows
// in the script mode and, with two buttons, in page rewind.
#pragma once

#include "graphics/Image.h"

namespace orv {

struct Engine;

enum class QuickBarMode {
    Plain,        // the two panels into the screen buffer (while the window is shown)
    Visible,      // as Plain and onto the visible area, then into the window image
    WindowImage,  // into the window image and its cache only
};

// Start-up: loads the button sheet "sys_qbtn" and the gauge "SYS_AUTO_BAR". A missing
// picture draws nothing.
void loadQuickBarPictures(Engine& engine);
// Rows `top`..`top` + 143 of `strip`, as the window composes them before any button is
// drawn on them: the backing of the display mode S150 names.
void setQuickBarBacking(Engine& engine, const Image& strip, int top);
// Builds the bar from the backing, the button states S060..S067 and the auto speed, and
// puts it where `mode` says. Nothing while an interruptible effect runs or outside the
// script mode and page rewind.
void drawQuickBar(Engine& engine, QuickBarMode mode);
// A left click at (x, y) on the auto gauge while auto is on, the window shown and not
// skipping: sets the speed (0 turns auto off) and redraws. False when the click is not
// the gauge's.
bool clickAutoGauge(Engine& engine, int x, int y);

}  // namespace orv
