// What the moving effects keep between commands: the masked objects and the backdrop
// they can be drawn into, and the stop request of the rolling credits. None of it is
// saved with a game.
#pragma once

#include <array>

#include "graphics/Image.h"

namespace orv {

constexpr int ObjectCount = 32;

struct ScreenObject {
    bool loaded = false;
    // Upper half the image, lower half its mask.
    Image picture;
    // The screen under the object with the object blended on it: picture width x half
    // the picture's height.
    Image scratch;
};

struct MotionState {
    std::array<ScreenObject, ObjectCount> objects;
    bool hasBackdrop = false;
    Image backdrop;  // 800x600 while hasBackdrop
    // The masks of `efxanim`'s frames, kept apart from the text-mode backdrop so that
    // full-screen text mode never shows one; a frame without a mask uses the last.
    Image frameMask;
    // Where the window cannot move (full screen, a desktop that places windows), the
    // picture area's content moves instead: the picture it showed at home, and the
    // shifted copy shown.
    bool contentShifted = false;
    Image unshiftedPicture;
    Image shiftedPicture;
    // The rolling credits end at their next step: a close, or a click with E999 set.
    bool srollStopRequested = false;
};

}  // namespace orv
