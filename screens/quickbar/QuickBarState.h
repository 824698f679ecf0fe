// What the quick-button bar keeps for the life of the program.
#pragma once

#include "graphics/Image.h"

namespace orv {

struct QuickBarState {
    Image ButtonSheet;  // "sys_qbtn"; empty when missing (no button is then drawn)
    Image AutoGauge;    // "SYS_AUTO_BAR"; empty when missing
    // The message window as composed over the scene, without buttons: set by the
    // window each time it composes its image.
    Image Backing{800, 144};
    Image Bar{800, 144};  // the backing with the buttons and the gauge
    int HoveredButton = 0;      // kind under the pointer at the last hover test
    bool StatusButtonLit = false;  // the training status panel's button shows lit
};

}  // namespace orv
