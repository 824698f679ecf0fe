// The layers other subsystems draw over the composed scene, and the few places where
// the picture commands report to other screens. Each hook is called by the picture
// presentation at its fixed point in the drawing order and defined by the subsystem that
// owns the layer: the message window, the quick-button bar, the training panels, the
// picture viewer and the credit roll.
//
// All hooks draw into the engine's ScreenBuffer (never the visible area) and are called
// on the engine's thread, inside a presentation.
#pragma once

#include <string_view>

namespace orv {

struct Engine;

// --- Message window -------------------------------------------------------------------
// Refreshes the 800x144 message-window image over the scene's bottom strip; the window
// rebuilds its backing from the scene when the backing is no longer valid.
void composeMessageWindowImage(Engine& engine);
// Copies the message-window image into the screen buffer at (0, 450).
void drawMessageWindowLayer(Engine& engine);
// Redraws the current page of text into the screen buffer.
void drawMessageWindowPage(Engine& engine);

// --- Quick buttons and the training status panel -------------------------------------
void drawQuickButtonBar(Engine& engine);
void drawStatusPanel(Engine& engine);

// --- Picture viewer and end roll ------------------------------------------------------
// A background was shown in play: the viewer marks it seen when it is in its list.
// `upperName` is the picture's name in upper case.
void markViewerPictureSeen(Engine& engine, std::string_view upperName);
// Every picture of the viewer's list becomes seen.
void markAllViewerPicturesSeen(Engine& engine);
// The credit roll of the `special` command.
void runCreditRoll(Engine& engine);

}  // namespace orv
