// The main window's forms for the screen-mode setting: 0 the normal window, 1 full
// screen (the picture area scaled to the desktop and letterboxed), any other value a
// borderless window at the desktop's top-left corner holding only the picture area.
#pragma once

namespace orv {

struct Engine;

// The mode start-up uses: the setting, except that a desktop at most 600 pixels wide
// gets the borderless form instead of the normal window.
int startupScreenMode(Engine& engine, int settingMode);
// Gives the window the form of `screenMode` (at the game start and when the setting
// changes). Nothing happens in mode 0 or when the window already has a changed form.
// When the platform refuses the form, the window keeps its normal form.
void enterFullScreen(Engine& engine, int screenMode);
// Brings back the normal window (when the setting changes, and at shutdown).
void leaveFullScreen(Engine& engine);
// The settings dialog's switch: leaves the current form and enters the new one, with
// the effect gate set and a pause and a pass over pending events after each step.
void changeScreenMode(Engine& engine, int screenMode);

}  // namespace orv
