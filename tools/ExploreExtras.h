// The title's extras as the route explorer sees them: what the picture viewer and the
// recollection screen offer, which of it no path unlocks, and a visit of both after the
// story's exploration, with everything the paths unlocked, that shows every page, plays
// every track of the music rooms and replays every unlocked scene.
#pragma once

#include <string>
#include <vector>

#include "persistence/GlobalData.h"
#include "script/Variables.h"
#include "tools/RouteExplorer.h"

namespace orv {
struct Engine;
}

namespace orv::tool {

// What the paths left behind that the extras read: the E flags that unlock the viewer's
// scenes, the viewer's seen pictures and the recollection's visited scenes.
struct Unlocks {
    FlagBank<1024> E;
    FlagBank<ViewerPictureFlagCount> pictures;
    FlagBank<RecollectionFlagCount> scenes;

    void addFrom(const Engine& engine);
    void applyTo(Engine& engine) const;
};

// Fills `neverUnlocked` with the pictures and scenes the viewer's views and the
// flashback index list that `unlocks` leaves locked.
void findNeverUnlocked(Engine& engine, const Unlocks& unlocks, ExploreResult& result);

// The explorer's side of a visit: where the extras open from, and how a replay plays.
class ExtrasPlayer {
public:
    virtual ~ExtrasPlayer() = default;
    // Puts the engine back where a screen opens from, with every path's unlocks, and
    // starts a new visit: what it meets from here on is the visit's.
    virtual void reset() = 0;
    // Plays on from a replay just started until the screen `screenMode` is back.
    virtual void playReplay(int screenMode) = 0;
    // Ends the visit: its errors and dead end go to the result with `way` as the way there.
    virtual void finish(std::vector<std::string> way) = 0;
};

void visitExtras(Engine& engine, ExtrasPlayer& player);

// Clicks as the player would, the mouse moved there first (the screens act on what the
// mouse is over).
void clickAt(Engine& engine, int x, int y);
// Leaves the viewer by its EXIT or the recollection screen by its close button; false
// when the engine is in neither or the view has no EXIT to click.
bool leaveExtraScreen(Engine& engine);

}  // namespace orv::tool
