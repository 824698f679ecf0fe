// The 24-pixel band above the picture area. For now a plain panel; the toolbar's
// buttons will be drawn here.
#pragma once

#include <SDL.h>

namespace orv {

// Draws the band over the window's top rows; the caller presents.
void drawToolbarBand(SDL_Renderer* renderer);

}  // namespace orv
