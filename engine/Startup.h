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
// Whether the window may close now; asks the quit question when it must. During an
// interruptible effect the question is put off until the effect has ended.
bool FormCloseQuery(Engine& engine);
// Asks the quit question put off by a close during an interruptible effect, once no
// effect runs any more; OK sets QuitRequested. Returns whether a close was pending (the
// caller's script run then yields).
bool askDeferredQuit(Engine& engine);
void FormDestroy(Engine& engine);

}  // namespace orv
