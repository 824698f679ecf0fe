// Index of this file:
//   - the unlocks and what stays locked
//   - clicking on the screens
//   - the visit
#include "tools/ExploreExtras.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "platform/TextCodec.h"
#include "screens/Screens.h"
#include "screens/recollection/RecollectionScreen.h"
#include "screens/viewer/Viewer.h"
#include "screens/viewer/ViewerState.h"
#include "script/Script.h"

namespace orv::tool {
namespace {

// Bits are only ever added, so merging several paths in any order gives the same bank, and
// applying unlocks takes nothing from the engine.
template <int Count>
void addBits(FlagBank<Count>& to, const FlagBank<Count>& from) {
    for (size_t i = 0; i < to.bytes.size(); ++i) to.bytes[i] |= from.bytes[i];
}

// Every view of the definition script but the buttons they share, as the viewer reads it.
std::vector<ViewDefinition> viewsOf(Engine& e) {
    // Loads the script into the engine's auxiliary buffer, replacing what was there. A missing
    // script or a failed load gives an empty list, so callers simply find no views.
    std::vector<ViewDefinition> views;
    if (!e.archives.findScript("view") || !LoadScript(e, "view", 2)) return views;
    const std::span<const uint8_t> script(e.script.AuxScriptBuffer.data(), size_t(std::max(0, e.script.AuxScriptSize)));
    std::vector<std::string> names;
    // Lines end with a zero byte. A last line without one runs to the end of the buffer, and the
    // step past it then ends the loop.
    for (size_t start = 0; start < script.size();) {
        const auto end = std::find(script.begin() + long(start), script.end(), uint8_t(0));
        const std::string line = upperDefinitionLine(std::string(script.begin() + long(start), end));
        start = size_t(end - script.begin()) + 1;
        // A line ":2_VIEW_1" adds the name "2_VIEW_1". A lone colon is passed over, and a repeated
        // label counts once, at its first place.
        if (line.size() > 1 && line[0] == ':' && line != ":VIEW_0" &&
            std::find(names.begin(), names.end(), line.substr(1)) == names.end())
            names.push_back(line.substr(1));
    }
    for (const std::string& name : names) {
        ViewDefinition view = readViewDefinition(script, name);
        if (view.found) views.push_back(std::move(view));
    }
    return views;
}

// The first bit of a gallery's pictures: the second gallery of the first view follows
// the first's list.
int pictureBase(const Engine& e, const ViewDefinition& view) {
    // With 40 pictures in the list, the third picture of a "2_VIEW_1" entry whose firstBit is 0
    // has bit 40 + 0 + 2 = 42.
    return view.name == "2_VIEW_1" ? int(e.viewer.ViewerPictureList.size()) : 0;
}

void addOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

// --- The unlocks and what stays locked ---------------------------------------------------

void Unlocks::addFrom(const Engine& e) {
    addBits(E, e.vars.E);
    addBits(pictures, e.progress.ViewerPictures);
    addBits(scenes, e.progress.RecollectionFlags);
}

void Unlocks::applyTo(Engine& e) const {
    addBits(e.vars.E, E);
    addBits(e.progress.ViewerPictures, pictures);
    addBits(e.progress.RecollectionFlags, scenes);
}

void findNeverUnlocked(Engine& e, const Unlocks& unlocks, ExploreResult& result) {
    std::vector<std::string>& pictures = result.neverUnlocked["viewer pictures"];
    std::vector<std::string>& viewScenes = result.neverUnlocked["viewer scenes"];
    std::vector<std::string>& scenes = result.neverUnlocked["recollection scenes"];
    for (const ViewDefinition& view : viewsOf(e)) {
        const std::string name = sjisToUtf8(view.name);
        for (const ViewPageDef& page : view.pages)
            for (const ViewEntryDef& entry : page.entries) {
                if (!entry.present) continue;
                // In a type 0 view each picture has a bit of its own, so an entry can be reported
                // in part; in type 1 one E flag covers the whole entry. Other types report nothing
                // here.
                if (view.type == 0)
                    for (size_t f = 0; f < entry.pictures.size(); ++f)
                        if (!unlocks.pictures.test(pictureBase(e, view) + entry.firstBit + int(f)))
                            addOnce(pictures, name + ": " + sjisToUtf8(entry.pictures[f]));
                if (view.type == 1 && !unlocks.E.test(entry.flag))
                    addOnce(viewScenes, name + ": " + sjisToUtf8(entry.caption) + " (" + sjisToUtf8(entry.script) + ")");
            }
    }
    const FlashbackIndex& index = e.recollection.index;
    // Scene numbers start at 1; a zero in a record slot is what visitExtras uses for an empty
    // place.
    for (int n = 1; n < int(index.FlashbackScripts.size()); ++n)
        if (index.isScene(n) && !unlocks.scenes.test(n))
            addOnce(scenes, sjisToUtf8(index.title(n)) + " (" + sjisToUtf8(index.FlashbackScripts[size_t(n)]) + ")");
}

// --- Clicking on the screens -------------------------------------------------------------

void clickAt(Engine& e, int x, int y) {
    PBMouseMove(e, x, y);
    PBMouseDown(e, MouseButton::Left, x, y);
    PBMouseUp(e, MouseButton::Left, x, y);
}

namespace {

// A point the viewer takes for `item` on its page: the middle of the item's own area, or
// else the first point of a grid over the picture area (another item may cover it).
bool pointOnViewItem(const Engine& e, int item, int& x, int& y) {
    // An item without an area of its own goes straight to the grid. On false, x and y hold no
    // usable point, so the caller must not click there.
    const ViewerState& v = e.viewer;
    ViewRect area;
    if (item >= 1 && item <= ViewEntryCount) area = thumbArea(v, item);
    if (item == ViewItemExit) area = v.view.exit;
    if (item == ViewItemNext) area = v.view.next;
    if (item == ViewItemPrev) area = v.view.prev;
    x = (area.x1 + area.x2) / 2;
    y = (area.y1 + area.y2) / 2;
    if (area.set() && viewerHitTest(e, x, y) == item) return true;
    for (y = 1; y < PictureHeight; y += 3)
        for (x = 1; x < PictureWidth; x += 3)
            if (viewerHitTest(e, x, y) == item) return true;
    return false;
}

bool clickViewItem(Engine& e, int item) {
    int x, y;
    if (!pointOnViewItem(e, item, x, y)) return false;
    clickAt(e, x, y);
    return true;
}

void rightClick(Engine& e) {
    PBMouseDown(e, MouseButton::Right, 1, 1);
    PBMouseUp(e, MouseButton::Right, 1, 1);
}

}  // namespace

bool leaveExtraScreen(Engine& e) {
    if (e.loop.EngineMode == ModeViewer) return clickViewItem(e, ViewItemExit);
    if (e.loop.EngineMode == ModeRecollection) {
        const recollection::ButtonArea& close = recollection::Buttons[0];
        clickAt(e, close.x + close.width / 2, close.y + close.height / 2);
        return true;
    }
    return false;
}

// --- The visit ---------------------------------------------------------------------------

namespace {

// A click can close the view or change the mode, so the visiting loops ask this again before each
// entry and page.
bool inView(const Engine& e) { return e.loop.EngineMode == ModeViewer && e.viewer.open; }

void showPage(Engine& e, int page) {
    if (e.viewer.ViewPage == page) return;
    e.viewer.ViewPage = page;
    drawViewPage(e);
}

// Every entry a page lets the player click: each gallery picture shown in turn, each
// track played with its picture, and in a music room the replay of the last track.
void visitPage(Engine& e, const ViewDefinition& view, int page) {
    showPage(e, page);
    for (int n = 1; n <= ViewEntryCount && inView(e); ++n) {
        // Entries below state 2 and thumbnails placed outside the screen are passed over, as there
        // is nothing to click.
        const int state = e.viewer.EntryState[size_t(page)][n];
        if (state < 2 || e.viewer.view.thumbs[n].x == ThumbOutside) continue;
        if (view.type == 0) {
            if (!clickViewItem(e, n)) continue;
            // The click on the thumbnail shows the first picture, so the count starts at 1: an
            // entry of three pictures gets two more clicks, then the right click that ends it
            // before the next entry.
            for (size_t shown = 1; shown < view.pages[size_t(page)].entries[n].pictures.size(); ++shown)
                clickAt(e, 1, 1);
            rightClick(e);
        } else if (view.type == 2 || view.type == 3) {
            clickViewItem(e, n);
        }
    }
    if (view.type == 3 && inView(e) && clickViewItem(e, ViewItemPrev)) clickViewItem(e, ViewItemNext);
}

}  // namespace

// Each visit is a reset, some clicks and a finish with its way, so an error is reported under the
// screen or scene that caused it. The reset before viewsOf is needed because loading the script
// already works on the engine.
void visitExtras(Engine& e, ExtrasPlayer& player) {
    player.reset();
    const std::vector<ViewDefinition> views = viewsOf(e);
    for (const ViewDefinition& view : views) {
        const std::string name = sjisToUtf8(view.name);
        player.reset();
        // A view that does not open is still finished, so errors met while opening it reach the
        // result.
        if (!openView(e, view.name)) {
            player.finish({"おまけ", name});
            continue;
        }
        // Replays are only noted here and played after the view's own visit has finished, since
        // each one leaves the viewer. Every replay then starts from a reset and opens the view and
        // page again.
        std::vector<std::pair<int, int>> replays;  // page, entry
        for (int page = 0; page < view.pageCount && inView(e); ++page) {
            if (view.type == 1) {
                for (int n = 1; n <= ViewEntryCount; ++n)
                    if (e.viewer.EntryState[size_t(page)][n] == 3) replays.push_back({page, n});
            } else {
                visitPage(e, view, page);
            }
        }
        if (inView(e)) leaveExtraScreen(e);
        player.finish({"おまけ", name});
        for (const auto& [page, entry] : replays) {
            player.reset();
            openView(e, view.name);
            showPage(e, page);
            clickViewItem(e, entry);
            player.playReplay(ModeViewer);
            player.finish({"おまけ", name, sjisToUtf8(view.pages[size_t(page)].entries[entry].caption)});
        }
    }
    // Each unlocked scene alone in the first record slot, played as a slot plays its
    // scenes (under "k_"), and the screen closed by its button.
    const FlashbackIndex& index = e.recollection.index;
    if (!index.loaded) return;
    // The first visit only opens and closes the screen, so a fault of the screen itself is told
    // apart from one in a scene.
    player.reset();
    commandKaisou(e);
    leaveExtraScreen(e);
    player.finish({"回想"});
    for (int n = 1; n < int(index.FlashbackScripts.size()); ++n) {
        if (!index.isScene(n) || !e.progress.RecollectionFlags.test(n)) continue;
        player.reset();
        commandKaisou(e);
        RecordSlot& slot = recollection::currentSlot(e);
        // The slot is cleared first so that nothing else plays along: for scene 7 it holds 7 and
        // then zeros.
        slot.entries.fill(0);
        slot.entries[0] = n;
        // The play button is looked up by its number, while leaveExtraScreen takes the close
        // button by its place at the head of the list.
        for (const recollection::ButtonArea& button : recollection::Buttons)
            if (button.number == recollection::ButtonPlay) clickAt(e, button.x + button.width / 2, button.y + button.height / 2);
        player.playReplay(ModeRecollection);
        // The replay may have ended elsewhere, for example at a dead end, and then there is no
        // screen to close.
        if (e.loop.EngineMode == ModeRecollection) leaveExtraScreen(e);
        player.finish({"回想", sjisToUtf8(index.title(n))});
    }
}

}  // namespace orv::tool
