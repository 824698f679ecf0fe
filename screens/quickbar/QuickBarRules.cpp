/*
 * Turns a pointer position into a button kind by searching one constant table, then keeps that
 * kind or replaces it with 0 by the permission rules. The gauge functions turn a speed into
 * picture rows and a click into a speed. Nothing is kept between calls.
 */
#include "screens/quickbar/QuickBarRules.h"

#include <algorithm>

namespace orv {

// The rows must stay in the order of their kinds, without gaps, because quickButton indexes by
// kind - 1.
const std::array<QuickButton, QuickButtonCount> QuickButtons = {{
    {1, 18, 4, 36, 30, 0, 60},      // skip on/off
    {2, 3, 36, 36, 30, 36, 61},     // auto on/off
    {3, 742, 32, 12, 12, 252, 62},  // hide the window
    {4, 762, 81, 36, 30, 180, 63},  // quick save
    {5, 746, 113, 36, 30, 216, 64}, // quick load
    {6, 3, 81, 36, 30, 72, 65},     // backlog
    {7, 762, 33, 36, 30, 144, 66},  // replay the last voice
    {8, 18, 113, 36, 30, 108, 67},  // page rewind
}};

namespace {
constexpr int BarTop = 450;
}

const QuickButton* quickButton(int kind) {
    if (kind < 1 || kind > QuickButtonCount) return nullptr;
    return &QuickButtons[size_t(kind - 1)];
}

int quickButtonAt(int x, int y) {
    const int barY = y - BarTop;
    for (const QuickButton& b : QuickButtons)
        if (b.x <= x && x < b.x + b.width && b.y <= barY && barY < b.y + b.height) return b.kind;
    return NoQuickButton;
}

int permittedQuickButton(int kind, const QuickBarPermission& p) {
    // A button the player cannot see takes no click meant for the picture beneath.
    if (!p.windowShown) return NoQuickButton;
    if (p.pageRewind && kind != 1 && kind != 8) return NoQuickButton;
    const bool saveRefused = p.saveLoad == 1 || p.saveLoad == 2 || p.saveLoad == 3 || p.replay;
    const bool loadRefused = p.saveLoad == 2 || p.saveLoad == 3 || p.replay;
    if (kind == 4 && saveRefused) return NoQuickButton;
    if (kind == 5 && loadRefused) return NoQuickButton;
    if (kind == 6 && p.saveLoad == 3) return NoQuickButton;
    if (kind == 1 && p.unreadStopsSkip) return NoQuickButton;
    return kind;
}

GaugeCopy gaugeCopy(int32_t speed) {
    // Speed 3 skips 21 rows and copies the lower 49 to bar row 61; speed 10 leaves a height of 0.
    const int level = int(std::clamp<int32_t>(speed, 0, GaugeHeight / 7));
    return {7 * level, GaugeHeight - 7 * level, GaugeTop + 7 * level};
}

std::optional<int32_t> gaugeClickSpeed(int x, int y) {
    // Bar row 40 is y 490 here, so y 511 gives 3 and the last row, 559, gives 9; a click never
    // sets 10.
    if (x > 40 && x < 49 && y > 489 && y < 560) return (y - 490) / 7;
    return std::nullopt;
}

int sheetRowOffset(int32_t state, int height, int previousOffset) {
    if (state == 1) return 0;
    // Each look is followed by a mask of the same height, so the second pair begins at row 60 for
    // a height of 30.
    if (state == 2) return 2 * height;
    return previousOffset;
}

}  // namespace orv
