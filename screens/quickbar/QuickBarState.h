// What the quick-button bar keeps for the life of the program.
#pragma once

#include "graphics/Image.h"

namespace orv {

struct QuickBarState {
    Image ButtonSheet;  // "sys_qbtn"; empty when missing (no button is then drawn)
    Image AutoGauge;    // "SYS_AUTO_BAR"; empty when missing
    // What the buttons stand on, without buttons, set by the message window each time it
    // composes its image: the window over the scene, and in full-screen text mode the
    // darkened scene's strip. Kept apart, because the window's cached image (buttons
    // included) outlives a spell of full-screen text mode over the same scene.
    Image WindowBacking{800, 144};
    Image TextModeBacking{800, 144};
    Image Bar{800, 144};  // the backing with the buttons and the gauge
    int HoveredButton = 0;      // kind under the pointer at the last hover test
    bool StatusButtonLit = false;  // the training status panel's button shows lit
};

}  // namespace orv
