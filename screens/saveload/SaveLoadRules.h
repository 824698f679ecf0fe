// The save/load dialog's rules that need no window: a slot's row from its file, the
// rows in both modes, sorting and the remembered row. Text is Shift-JIS, as in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/saveload/SaveLoadState.h"

namespace orv {

enum class SaveLoadMode { Load = 0, Save = 1 };

constexpr int SaveLoadColumns = 4;

struct SlotRow {
    enum class State { Empty, Used, Damaged };
    int slot = 0;
    State state = State::Empty;
    // The cells shown: "%02d", the save time, the details, the comment.
    std::string cells[SaveLoadColumns];
    bool used() const { return state != State::Empty; }
};

// The rows of a mode: slots 1..99 to load, 1..98 to save (the quick-save slot can be
// loaded but not saved into from the list).
int slotRowCount(SaveLoadMode mode);

// Slot `slot`'s row from the start of its file (`head`, up to the header's 128 bytes)
// and the file's size; a missing file is a size below 0. A file that is not a slot's
// size, or whose header texts do not end in their fields or are not Shift-JIS, is shown
// as damaged: its cells never come from bytes outside their fields.
SlotRow slotRowFromFile(int slot, std::span<const uint8_t> head, int64_t fileSize);
// The row of an empty slot: " 未登録", " ", " ".
SlotRow emptySlotRow(int slot);

// The sort after a click on the header of `column`: a new column sorts ascending, the
// same column again reverses the direction.
SaveLoadSort nextSort(SaveLoadSort sort, int column);
// The order to show `rows` in (indexes into `rows`): by the sort column's text compared
// without regard to ASCII case, rows of equal text in slot order; slot order when no
// column is chosen.
std::vector<int> sortedRows(const std::vector<SlotRow>& rows, SaveLoadSort sort);
// A row kept within 0..count-1, so that a row remembered from the longer list of one
// mode stays in the list of the other.
int clampRow(int row, int count);

// The comment a slot can hold: at most 30 bytes, cut at a character boundary.
std::string cutSlotComment(std::string_view sjis);

}  // namespace orv
