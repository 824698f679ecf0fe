// Start-up and shutdown of the main window.
#pragma once

namespace orv {

struct Engine;

// Reads the installation value, runs the start-up routine and opens the window.
// Returns false when no window could be opened.
bool FormCreate(Engine& engine);
// The game start, run by the first script-mode pass.
void startGame(Engine& engine);
// Asks to close the main window (close box, menus, `exitgame`); closes it when allowed.
void closeMainWindow(Engine& engine);
// Whether the window may close now; asks the quit question when it must.
bool FormCloseQuery(Engine& engine);
void FormDestroy(Engine& engine);

}  // namespace orv
