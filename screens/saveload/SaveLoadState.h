// What the save/load dialog keeps between its openings, owned by the engine.
#pragma once

namespace orv {

// The column the rows are sorted by (-1: slot order, as the list starts) and the way.
struct SaveLoadSort {
    int column = -1;
    bool descending = false;
};

struct SaveLoadState {
    int rememberedRow = 0;  // the row selected last, in the order shown
    SaveLoadSort sort;
};

}  // namespace orv
