/*
 * Stateless arithmetic that turns pointer positions and script values into item numbers, looks,
 * bar widths and sheet columns for the drawing and input code.
 */
#include "modes/training/TrainingRules.h"

#include <algorithm>

#include "modes/training/TrainingState.h"

namespace orv {

int32_t trainingItemAt(int x, int y) {
    // Pixel (185, 475) gives j = 1, r = 1 and so item 5, which trainingClick splits back using
    // TrainingOptions.
    for (int j = 0; j < TrainingCharacters; ++j)
        for (int r = 0; r < TrainingOptions; ++r)
            if (x >= 160 * j + 25 && x < 160 * j + 153 && y >= 40 * r + 435 && y < 40 * r + 467)
                return 3 * j + r + 1;
    if (x > 705 && x < 786 && y > 563 && y < 596) return HoverConfirm;
    return HoverNone;
}

int optionLook(int32_t hovered, int32_t chosen, int character, int row) {
    if (hovered == 3 * character + row + 1) return 2;
    return chosen == row ? 1 : 0;
}

int barWidth(int32_t value, int32_t maximum, int fullWidth) {
    if (maximum == 0) return 0;
    // The 64-bit product cannot overflow before the clamp; 150 of 100 at width 220 gives 330, cut
    // to 220.
    const int64_t width = int64_t{value} * fullWidth / maximum;
    return static_cast<int>(std::clamp<int64_t>(width, 0, fullWidth));
}

int nameMarkCell(int32_t value) { return static_cast<int>(std::clamp<int64_t>(int64_t{value} - 1, 0, 9)); }

int dayNameColumn(int32_t day, int sheetWidth) {
    constexpr int ColumnWidth = 40;
    // Day 3 needs a sheet at least 120 wide and starts at column 80.
    if (day <= 0 || int64_t{ColumnWidth} * day > sheetWidth) return -1;
    return ColumnWidth * (day - 1);
}

bool statusButtonHit(int x, int y) { return x > 70 && x < 159 && y >= 48 && y < 70; }

}  // namespace orv
