// Turns SDL's input events into the engine's.
#pragma once

#include <SDL.h>

#include <deque>

#include "platform/Platform.h"
#include "platform/sdl/PictureFrame.h"

namespace orv {

// Appends what `event` means to the engine: nothing, one event, or a key press
// followed by its character. Mouse positions become picture-area coordinates through
// `frame` (the picture's place in the window now), so the toolbar band has negative y. Window events other than close and focus append
// nothing; the platform handles them itself.
void appendInputEvents(const SDL_Event& event, const PictureFrame& frame, std::deque<InputEvent>& out);

}  // namespace orv
