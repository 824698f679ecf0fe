// Where the main window opens on the desktop: the stored position when it still shows
// the window, else the middle of the first screen.
#pragma once

#include <vector>

#include "platform/Platform.h"

namespace orv {

struct WindowPosition {
    int left = 0;
    int top = 0;
    bool operator==(const WindowPosition&) const = default;
};

// The window of `width` × `height` at (left, top), a negative coordinate standing for
// the centre of `primaryScreen` on its axis. A position that leaves too little of the
// window on every one of `usableAreas` (the displays without their panels) is replaced by
// the centred one; with no areas known the position stands.
WindowPosition placeWindow(int left, int top, int width, int height, const Rect& primaryScreen,
                           const std::vector<Rect>& usableAreas);

}  // namespace orv
