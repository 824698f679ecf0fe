// The training mode: the training screen the `map` and `training` commands open, the
// day and parameter panels drawn around the story, the `chgprm` flash and the status
// overlay. The commands and the mode-4 input handlers are declared in modes/Modes.h;
// this header holds what other subsystems call besides.
//
// Entering and leaving: `training` (and `map`) sets engine mode 4 after its fade and
// ends the stepper's run; the confirm button fades back to the scene it opened over,
// sets mode 0 and the script goes on with V800..V804 holding the picks. The status
// overlay sets mode 11 and `OverlayActive`; the next click closes it and returns to
// mode 0.
#pragma once

namespace orv {

struct Engine;

// Reads the pictures the panels and the status overlay draw from (start-up).
void loadTrainingPictures(Engine& engine);

enum class PanelShow {
    BuildOnly = 0,        // build the panel images only
    ToScreenAndArea = 1,  // and copy them into ScreenBuffer and the visible area
    ToScreen = 2,         // and copy them into ScreenBuffer only
};
// Builds the day panel (with the day's name by V000) and both parameter panels from
// the current values, copying those into V150..V179 and V950..V959; while S004 is set,
// shows them as `show` asks.
void drawDayPanel(Engine& engine, PanelShow show);
// Builds both parameter panels from the current values (offset 0) or the previous
// ones (offset 50); with offset 0 the current values become the previous ones.
void drawParameterPanels(Engine& engine, int offset);
// Puts the panels as they were last built back into ScreenBuffer.
void placePanelsOnScreen(Engine& engine);

// The status button on the day panel, for the quick-button bar (its kind 10).
// hoverStatusButton lights the button while S004 is set and (x, y) is over it, puts it
// back when the pointer leaves, and returns whether it is lit. clickStatusButton, after
// a hover test, presses the lit button and opens the status overlay; false when the
// button was not lit and the click is someone else's.
bool hoverStatusButton(Engine& engine, int x, int y);
bool clickStatusButton(Engine& engine);
// Shows every character's numbers over the top of the picture area until the next
// click (engine mode 11).
void openStatusOverlay(Engine& engine);

}  // namespace orv
