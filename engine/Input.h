// Input handlers and the in-game commands they trigger.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace orv {

struct Engine;

void dispatchInput(Engine& engine, const InputEvent& event);

void PBMouseDown(Engine& engine, MouseButton button, int x, int y);
void PBMouseMove(Engine& engine, int x, int y);
void PBMouseUp(Engine& engine, MouseButton button, int x, int y);
void FormMouseWheel(Engine& engine, int steps);
void FormKeyDown(Engine& engine, Key key);
void FormKeyUp(Engine& engine, Key key);
void FormKeyPress(Engine& engine, Key key, char letter);

void startSkip(Engine& engine);
void stopSkip(Engine& engine);
void autoOn(Engine& engine);
void autoOff(Engine& engine);
// Stops skip and auto mode at a choice when the setting asks for it, or always with `force`.
void cancelSkipOnChoice(Engine& engine, bool force);
// Advances a waiting page: a page end clears the page, a click wait erases the icon.
void advanceText(Engine& engine);
// A toolbar button or menu item by its name ("SpeedButton3", "SM02", "N13").
void menuCommand(Engine& engine, const std::string& name);
// Enables the save and load controls by S000, S028 and the overlay state.
void refreshSaveLoadControls(Engine& engine);
// Marks the whole picture area as owned by a view (backlog, rewind, hidden window, a
// question…) or free again, and refreshes the controls that follow it.
void setOverlayActive(Engine& engine, bool active);

}  // namespace orv
