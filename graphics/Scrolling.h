// The rolling credits of `sroll` and the pan of `scroll`: their readers, apart from the
// drawing so that they can be tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Image.h"

namespace orv {

// The credits image is this wide and each line this high; the text window shows 560
// rows of it at (270, 20) of the picture area, and the roll stops when the last line
// stands 240 rows above the window's bottom.
constexpr int CreditsWidth = 420;
constexpr int CreditsLineHeight = 24;
constexpr int CreditsWindowHeight = 560;
constexpr int CreditsLeft = 270;
constexpr int CreditsTop = 20;
constexpr int CreditsEndMargin = 240;
// More lines than any credits need, few enough that their image stays a few megabytes.
constexpr size_t MaxCreditLines = 600;
// Milliseconds a row of the roll.
constexpr uint32_t CreditsRowMs = 30;

// The lines of a text definition (lines ended by 0 bytes) up to a line that is exactly
// "}" or the end, at most MaxCreditLines. A last line without its 0 byte counts.
std::vector<std::string> readCreditLines(const uint8_t* text, size_t size);
// The first row the roll shows, and the last: 24 × lines − 240, never negative.
int finalCreditsRow(size_t lines);
// Shows the 420x560 window of the credits image at `row` in the target at (270, 20);
// rows past the image's end are black, so nothing of an earlier step stays.
void drawCreditsWindow(const Image& credits, int row, Image& target);

// The pan of `scroll`: the picture's start window, the step and the number of steps.
struct PanPlan {
    int x0 = 0, y0 = 0;
    int dx = 0, dy = 0;
    int distance = 0;
};
// Direction 0 up from the bottom edge, 1 right from the left edge, 2 down from the top,
// 3 left from the right edge; others do not move. A picture smaller than the picture
// area does not move along that side.
PanPlan planPan(int direction, int pictureWidth, int pictureHeight);
// The 800x600 window of `picture` at (x, y) into `target`; what lies outside the picture
// is black.
void copyPanWindow(const Image& picture, int x, int y, Image& target);

}  // namespace orv
