// The 24-pixel band above the picture area. For now a plain panel; the toolbar's
// buttons will be drawn here.
#pragma once

#include <SDL.h>

namespace orv {

// Draws the band over the top rows of a window `width` pixels wide; the caller presents.
void drawToolbarBand(SDL_Renderer* renderer, int width);

}  // namespace orv
