// Any DialogModel as a modal Dear ImGui window with one tab a page, over the picture.
#pragma once

#include <SDL.h>

#include <functional>

#include "platform/DialogModel.h"
#include "platform/Platform.h"

namespace orv {

struct DialogWindowHooks {
    // Clears the renderer and draws the picture behind the dialog.
    std::function<void()> drawBackground;
    // Draws the window's own ImGui items behind the dialog in each of its frames (the
    // toolbar), so that they stay in sight; the dialog keeps the input.
    std::function<void()> drawChrome;
    // Window events that arrive while the dialog is open (focus, size).
    std::function<void(const SDL_WindowEvent&)> windowEvent;
};

// Runs until the model is closed. ImGui must have been started on `renderer` (the
// chrome does that); `picture` is where the picture area lies in the window.
void runDialogWindow(SDL_Renderer* renderer, const Rect& picture, DialogModel& model, const DialogWindowHooks& hooks);

}  // namespace orv
