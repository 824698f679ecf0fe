// The 24-pixel band above the picture area with the toolbar's buttons, drawn with
// Dear ImGui inside the chrome's frame.
#pragma once

#include <deque>
#include <vector>

#include "platform/Platform.h"

namespace orv {

// Where the band lies in window coordinates.
struct BandPlace {
    float top = 0;
    float width = PictureWidth;
};

// Draws the band and its buttons; a click on an enabled button appends "menu NAME".
// Called between ImGui::NewFrame and ImGui::Render.
void drawToolbarBand(const BandPlace& place, const std::vector<ToolbarButton>& buttons, std::deque<InputEvent>& out);

// True when a window position lies on the band.
bool onToolbarBand(const BandPlace& place, int windowX, int windowY);

}  // namespace orv
