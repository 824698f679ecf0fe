/*
 * Fits the picture into the window at its own proportions in whole-number arithmetic, and maps
 * window positions back through the resulting frame, with no state kept between calls.
 */
#include "platform/sdl/PictureFrame.h"

#include <algorithm>
#include <cstdint>

namespace orv {

namespace {

// Division rounding towards minus infinity, so that positions left of or above the
// picture map to negative coordinates rather than to 0.
int64_t floorDivide(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    // C++ division cuts towards zero, so -1 / 800 gives 0; the correction makes it -1.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

PictureFrame framePicture(int windowWidth, int windowHeight, bool toolbarShown) {
    PictureFrame frame;
    frame.toolbarShown = toolbarShown;
    const int top = toolbarShown ? ToolbarHeight : 0;
    // At least 1 each way, so a tiny window never yields a zero size to divide by later.
    const int64_t roomWidth = std::max(windowWidth, 1), roomHeight = std::max(windowHeight - top, 1);
    int64_t width, height;
    // Compares the proportions by cross-multiplying, which loses nothing to rounding. A 1000x624
    // window with the toolbar leaves 1000x600: 600000 exceeds 480000, so the height decides and an
    // 800x600 picture sits at x 100.
    if (roomWidth * PictureHeight <= roomHeight * PictureWidth) {
        width = roomWidth;
        height = std::max<int64_t>(roomWidth * PictureHeight / PictureWidth, 1);
    } else {
        height = roomHeight;
        width = std::max<int64_t>(roomHeight * PictureWidth / PictureHeight, 1);
    }
    frame.picture = {int((roomWidth - width) / 2), int(top + (roomHeight - height) / 2), int(width), int(height)};
    frame.wholeMultiple = width % PictureWidth == 0 && height % PictureHeight == 0 &&
                          width / PictureWidth == height / PictureHeight;
    return frame;
}

void toPictureCoordinates(const PictureFrame& frame, int windowX, int windowY, int& x, int& y) {
    if (frame.toolbarShown && windowY < ToolbarHeight) {
        x = windowX;
        y = windowY - ToolbarHeight;
        return;
    }
    const Rect& p = frame.picture;
    x = int(floorDivide(int64_t(windowX - p.x) * PictureWidth, p.width));
    y = int(floorDivide(int64_t(windowY - p.y) * PictureHeight, p.height));
}

}  // namespace orv
