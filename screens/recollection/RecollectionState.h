// What the recollection screen keeps: the flashback index read at start-up, and while
// the screen is open its chapter, slot, list cells, hover and drag, the playlist being
// replayed and the place the screen returns to.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/Image.h"
#include "screens/recollection/FlashbackIndex.h"
#include "screens/recollection/RecollectionRules.h"
#include "screens/viewer/ViewerState.h"

namespace orv {

// Hovered: 1..150 a list cell + 1, 200 + i a slot entry, 300 + b a button, 400 + k a tab.
constexpr int HoverSlotEntry = 200;
constexpr int HoverButton = 300;
constexpr int HoverTab = 400;

struct RecollectionState {
    FlashbackIndex index;

    bool open = false;
    int Chapter = 0;
    std::array<int, ChapterLimit> SubList{};
    int Slot = 0;
    std::array<ListCell, ListCellCount> ListCells{};
    int Hovered = 0;
    int Dragging = 0;  // 0 none; cell + 1 for a list scene; 200 + i for a slot entry
    int dragEntry = 0;
    int dragOffsetX = 0, dragOffsetY = 0;
    int dragDownX = 0, dragDownY = 0;
    int labelX = 0, labelY = 0;
    int ClickWindow = 0;

    std::array<int32_t, RecordSlotEntryCount + 1> Playlist{};
    int PlaylistPos = 0;
    bool prefixed = false;  // the playlist plays the "k_" copies
    ReturnPoint RecollectionReturn;

    Image screen, lit, strip;
    Image dragLabel{160, 16};
    Image panel{313, 414};
};

}  // namespace orv
