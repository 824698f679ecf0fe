// Modal dialogs of the engine: any DialogModel shown on a port with a window, or kept
// open while the engine delivers events when there is none, so that automation drives it
// through `dialog` lines and keys.
#pragma once

#include <string>
#include <string_view>

#include "platform/DialogModel.h"
#include "platform/Platform.h"

namespace orv {

struct Engine;

// Shows `model` until it closes, logging "dialog TITLE". The engine's effect gate is
// held meanwhile: clicks and keys meant for the game are dropped and the script stands
// still, while the timer goes on through the model's idle hook or the event loop. A run
// whose time ends closes the dialog as its close button would.
void runDialog(Engine& engine, DialogModel& model);

// The open dialog's title, "" when none is open.
std::string openDialogTitle(const Engine& engine);

// An input file's `dialog` line: "menu NAME" picks from the toolbar and menus,
// "settings ACTION" is ACTION; any other action goes to the open dialog and is ignored
// when none is open.
void deliverDialogLine(Engine& engine, std::string_view line);
// Input while a dialog is open without a window of its own: Escape, Enter, Up and Down
// reach the dialog, everything else meant for the game is dropped. False when no
// dialog is open, so that the event goes to the game.
bool dialogTakesInput(Engine& engine, const InputEvent& event);

}  // namespace orv
