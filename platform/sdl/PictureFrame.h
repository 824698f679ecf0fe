// Where the 800x600 picture area lands in the window: under the toolbar band in the
// normal window, alone in the full-screen and borderless forms, scaled to fit what room
// there is and centred with black bars. Pure arithmetic, no SDL, so that drawing and
// pointer positions share one rule.
#pragma once

#include "platform/Platform.h"

namespace orv {

struct PictureFrame {
    bool toolbarShown = true;
    Rect picture{0, ToolbarHeight, PictureWidth, PictureHeight};  // in window pixels
    // The scale is a whole number: pixels are repeated, not smoothed.
    bool wholeMultiple = true;
};

// The frame for a window (or renderer output) of the given size.
PictureFrame framePicture(int windowWidth, int windowHeight, bool toolbarShown);

// A window position in picture-area coordinates. Over the toolbar band the position
// stays unscaled with y negative (the band's rows are -24..-1); beside the letterboxed
// picture it lies outside 0..799 x 0..599.
void toPictureCoordinates(const PictureFrame& frame, int windowX, int windowY, int& x, int& y);

}  // namespace orv
