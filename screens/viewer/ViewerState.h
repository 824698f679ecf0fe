// What the picture viewer keeps: the picture list built at start-up, and while a view is
// open its definition, page, entry states, glows and the record of a replayed scene.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "screens/ReturnPoint.h"
#include "screens/viewer/ViewDefinition.h"
#include "script/ScriptState.h"

namespace orv {

// HoverItem and glow numbers: 1..80 entries, then the navigation and page buttons.
constexpr int ViewItemNext = 81;
constexpr int ViewItemPrev = 82;
constexpr int ViewItemExit = 83;
constexpr int ViewItemPageButton = 90;   // + slot 0..17
constexpr int ViewItemViewButton = 110;  // + digit 0..9
constexpr int ViewItemCount = 120;

struct ViewerState {
    // "VIEW_1"'s picture names in order: the index of a name is its unlocked bit.
    std::vector<std::string> ViewerPictureList;

    bool open = false;
    ViewDefinition view;
    std::string ViewName;
    int ViewPage = 0;
    // Per page, per entry 1..80: 0 absent, 1 locked, 2 partly seen or open, 3 all seen.
    std::vector<std::array<int, ViewEntryCount + 1>> EntryState;
    int TotalPictures = 0;
    int SeenPictures = 0;
    int HoverItem = 0;
    std::array<int, ViewItemCount> GlowCounters{};
    bool PictureShowing = false;
    int ShownEntry = 0;
    int PictureCursor = 0;
    int ScrollPhase = 0;
    bool ViewerBusy = false;
    int CurrentTrack = 0;
    int LastTrack = 0;
    uint32_t ViewTick = 0;
    ReturnPoint ReplayReturn;
    // What the viewer changed and gives back when it closes or a replay returns.
    int32_t savedS000 = 0;
    int32_t savedS028 = 0;

    Image plate, plate2, digits;
    // A gallery picture keeps its own size here; the picture area shows a window of it.
    Image shownPicture;
};

}  // namespace orv
