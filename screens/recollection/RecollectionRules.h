// The recollection screen's rules that need no picture: the scene list's cells, the
// slot list's places, and how a drop changes a record slot's playlist.
#pragma once

#include <array>
#include <cstdint>

#include "persistence/GlobalData.h"
#include "screens/recollection/FlashbackIndex.h"

namespace orv {

constexpr int ListCellCount = 150;
constexpr int ListWalkLimit = 149;

struct ListCell {
    int entry = 0;         // the scene shown in the cell, 0 none
    int header = 0;        // a group header drawn at the cell (its row), 0 none
};

// Walks the chapter's label and lays its entries out: scenes one a cell (a locked one
// leaves its cell empty), a header or "*" starting a new row of four.
std::array<ListCell, ListCellCount> layOutSceneList(const FlashbackIndex& index,
                                                    const FlagBank<RecollectionFlagCount>& flags,
                                                    const std::string& label);

// The slot entry whose drawn place holds (x, y): 0..29, or -1.
int slotEntryAt(int x, int y);
// The top-left corner of slot entry i on screen.
inline int slotEntryX(int i) { return 505 + 150 * (i / 15); }
inline int slotEntryY(int i) { return 70 + 26 * (i % 15); }

using Playlist30 = std::array<int32_t, RecordSlotPlaylistLength>;

// Puts `entry` at place t: an occupied place pushes the rest down (the last falls out),
// an empty one takes it right after the last occupied entry.
void insertIntoSlot(Playlist30& list, int t, int32_t entry);
// Takes place i out; the rest move up.
void removeFromSlot(Playlist30& list, int i);
// A list scene (fromSlot -1) or slot entry `fromSlot` with value `entry` dropped on place
// `target` (-1 outside the slot list).
void dropIntoSlot(Playlist30& list, int fromSlot, int32_t entry, int target);
// Keeps only the scenes the index knows, packed from the start.
void cleanSlot(RecordSlot& slot, const FlashbackIndex& index);

}  // namespace orv
