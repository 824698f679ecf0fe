// The training screen's rules that need no picture: hit areas, the look of an option,
// bar widths and sheet cells.
#pragma once

#include <cstdint>

namespace orv {

constexpr int TrainingCharacters = 5;
constexpr int TrainingOptions = 3;  // options per character

// The item under the pointer: 3·j + r + 1 for option r of character j, HoverConfirm on
// the confirm button, HoverNone elsewhere.
int32_t trainingItemAt(int x, int y);

// How option `row` of `character` is drawn: 2 lit (hovered), 1 chosen, 0 plain.
int optionLook(int32_t hovered, int32_t chosen, int character, int row);

// A bar's width: value × fullWidth ÷ maximum (truncated toward zero), cut to fullWidth
// and floored at 0, so that neither a value above the maximum nor a negative one draws
// outside the bar's place.
int barWidth(int32_t value, int32_t maximum, int fullWidth);

// The name-mark cell for a value: value − 1 limited to 0..9.
int nameMarkCell(int32_t value);

// The left column of the day's name in a sheet `sheetWidth` pixels wide, or −1 when day
// 0, a negative day or a day beyond the sheet's week has no name to show.
int dayNameColumn(int32_t day, int sheetWidth);

// The status button on the day panel, as the quick-button bar's hover test sees it.
bool statusButtonHit(int x, int y);

}  // namespace orv
