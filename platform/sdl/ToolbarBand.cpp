#include "platform/sdl/ToolbarBand.h"

#include "platform/Platform.h"

namespace orv {

void drawToolbarBand(SDL_Renderer* renderer, int width)
{
    // A panel face with a darker last row, so the band reads as separate from a
    // picture whose top rows are grey too.
    const SDL_Rect face{0, 0, width, ToolbarHeight - 1};
    const SDL_Rect bottomLine{0, ToolbarHeight - 1, width, 1};
    SDL_SetRenderDrawColor(renderer, 212, 208, 200, SDL_ALPHA_OPAQUE);
    SDL_RenderFillRect(renderer, &face);
    SDL_SetRenderDrawColor(renderer, 128, 128, 128, SDL_ALPHA_OPAQUE);
    SDL_RenderFillRect(renderer, &bottomLine);
}

}  // namespace orv
