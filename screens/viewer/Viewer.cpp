// The picture viewer: its picture list and flags, opening a view, drawing a page, the
// hover with its glow and the viewer pass (the clicks are in ViewerClicks.cpp).
//
// Index of this file:
//   - pieces the viewer's files share
//   - the picture list and its flags
//   - opening a view and drawing a page
//   - hover, glow and the viewer pass
#include "screens/viewer/Viewer.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/Blend.h"
#include "graphics/Composition.h"
#include "graphics/PictureLoader.h"
#include "graphics/WindowLayerHooks.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "screens/Screens.h"
#include "script/Script.h"
#include "sound/SoundCommands.h"

namespace orv {

// --- Pieces the viewer's files share ----------------------------------------------------

bool pictureSeen(const Engine& e, const std::string& name) {
    // The index in this list is the bit number in ViewerPictures. A name listed more than once
    // counts as seen when any of its bits is set.
    const std::vector<std::string>& list = e.viewer.ViewerPictureList;
    for (size_t i = 0; i < list.size() && i < size_t(ViewerPictureFlagCount); ++i)
        if (list[i] == name && e.progress.ViewerPictures.test(int(i))) return true;
    return false;
}

// Copies from ScreenBuffer to the same place on the picture area, so whatever is to appear must be
// drawn into ScreenBuffer first.
void showArea(Engine& e, ViewRect r) {
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {r.x1, r.y1, r.width(), r.height()}, r.x1, r.y1);
    e.pictureAreaChanged = true;
}

void showWholeScreen(Engine& e) { showArea(e, {0, 0, PictureWidth, PictureHeight}); }

// An entry without a line keeps its corner at ThumbOutside, which puts the whole rectangle left of
// the picture area for thumbnails of ordinary size.
ViewRect thumbArea(const ViewerState& v, int entry) {
    const ViewDefinition::Corner c = v.view.thumbs[entry];
    return {c.x, c.y, c.x + v.view.thumbWidth, c.y + v.view.thumbHeight};
}

// Empty images are a valid state for the page drawing, which leaves out plates and digits that are
// empty.
void freeViewerPictures(ViewerState& v) {
    v.plate = Image();
    v.plate2 = Image();
    v.digits = Image();
    v.shownPicture = Image();
}

// --- The picture list and its flags ----------------------------------------------------

namespace {

std::span<const uint8_t> auxScript(const Engine& e) {
    // Only a view of the script buffer, with a negative size read as no script. The readers copy
    // their strings out, so nothing needs the span once they return.
    return {e.script.AuxScriptBuffer.data(), size_t(std::max(0, e.script.AuxScriptSize))};
}


}  // namespace

void buildViewerPictureList(Engine& e) {
    // If the script cannot be loaded, the list already there is kept.
    if (!LoadScript(e, "view", 2)) return;
    e.viewer.ViewerPictureList = readViewerPictureList(auxScript(e));
}

void markViewerPictureSeen(Engine& e, std::string_view upperName) {
    const std::vector<std::string>& list = e.viewer.ViewerPictureList;
    // A name listed twice is seen in both places; names past the flags have no bit.
    for (size_t i = 0; i < list.size() && i < size_t(ViewerPictureFlagCount); ++i)
        if (list[i] == upperName) e.progress.ViewerPictures.set(int(i), true);
}

void markAllViewerPicturesSeen(Engine& e) {
    const int count = std::min<int>(int(e.viewer.ViewerPictureList.size()), ViewerPictureFlagCount);
    for (int i = 0; i < count; ++i) e.progress.ViewerPictures.set(i, true);
}

// --- Opening a view and drawing a page -------------------------------------------------------

namespace {



void loadInto(Engine& e, const std::string& name, Image& target) {
    // With an empty name the target keeps what it held before.
    if (!name.empty()) loadFullSizePicture(e, name, target);
}

// The entry's states and the completion counts, as the flags stand now.
void computeStates(Engine& e) {
    ViewerState& v = e.viewer;
    const ViewDefinition& view = v.view;
    // The pictures of 2_VIEW_1 have their bits behind those of the picture list: with 300 listed
    // names, its entry with firstBit 4 starts at bit 304. The list must therefore be built before
    // that view is opened.
    const int base = view.name == "2_VIEW_1" ? int(v.ViewerPictureList.size()) : 0;
    v.EntryState.assign(view.pages.size(), {});
    v.TotalPictures = v.SeenPictures = 0;
    for (size_t p = 0; p < view.pages.size(); ++p)
        for (int n = 1; n <= ViewEntryCount; ++n) {
            const ViewEntryDef& entry = view.pages[p].entries[n];
            if (!entry.present) continue;
            int& state = v.EntryState[p][n];
            if (view.type == 0) {
                const int k = int(entry.pictures.size());
                int j = 0;
                for (int f = 0; f < k; ++f) j += e.progress.ViewerPictures.test(base + entry.firstBit + f);
                // All seen gives 3, none 1, some 2. The test for all comes first, so an entry
                // without pictures counts as complete.
                state = j == k ? 3 : j == 0 ? 1 : 2;
                v.TotalPictures += k;
                v.SeenPictures += j;
            } else if (view.type == 1) {
                // The sign test must come first, since -1 marks an entry that has no flag to look
                // up.
                const bool unlocked = entry.flag >= 0 && e.vars.E.test(entry.flag);
                state = unlocked ? 3 : 1;
                v.TotalPictures += 1;
                v.SeenPictures += unlocked;
            } else {
                // Other types have nothing to unlock: their entries can be hit and add nothing to
                // the totals.
                state = 2;
            }
        }
}


ViewRect itemArea(const ViewerState& v, int item) {
    if (item >= 1 && item <= ViewEntryCount) return thumbArea(v, item);
    if (item == ViewItemNext) return v.view.next;
    if (item == ViewItemPrev) return v.view.prev;
    if (item == ViewItemExit) return v.view.exit;
    if (item >= ViewItemPageButton && item < ViewItemPageButton + ViewPageButtonCount)
        return v.view.pageButtons[item - ViewItemPageButton].area;
    // An unset rectangle for the items not handled above, among them the view buttons, which have
    // no lit look here.
    return {};
}


}  // namespace

int completionDigits(int seen, int total, CompletionDigit out[3]) {
    // Also covers a total of 0, which would otherwise be divided by below.
    if (seen >= total) {
        out[0] = {1, 270};
        out[1] = {0, 294};
        out[2] = {0, 318};
        return 3;
    }
    // Rounds down, so 100 appears only when everything is seen: 199 of 200 shows 99. Likewise 7 of
    // 40 is 17, drawn as 1 at x 294 and 7 at x 318, while 3 of 40 is a lone 7 at x 318.
    const int c = seen * 100 / total;
    int count = 0;
    if (c > 9) out[count++] = {c / 10, 294};
    out[count++] = {c % 10, 318};
    return count;
}

bool openView(Engine& e, std::string_view name) {
    if (!LoadScript(e, "view", 2)) return false;
    // Read into a local first, so that a missing view leaves the one now open untouched.
    ViewDefinition view = readViewDefinition(auxScript(e), name);
    if (!view.found) {
        scriptWarning(e, "missing view '" + sjisToUtf8(name) + "'");
        return false;
    }
    ViewerState& v = e.viewer;
    // Saved only when the viewer opens from outside. Going from one view to another would
    // otherwise save the 2 that is set below in place of the original value.
    if (!v.open) v.savedS000 = e.vars.S[0];
    v.open = true;
    v.view = std::move(view);
    v.ViewName = v.view.name;
    e.vars.S[0] = 2;
    refreshSaveLoadControls(e);
    loadPicture(e.archives, "sys_vwnum", v.digits);
    if (!v.view.plate.empty()) loadPicture(e.archives, v.view.plate, v.plate);
    if (!v.view.plate2.empty()) loadPicture(e.archives, v.view.plate2, v.plate2);
    // Must run after the view is in place and before drawViewPage, which reads the states and
    // totals.
    computeStates(e);
    if (v.view.type != 3) SetMusic(e, v.view.music);
    v.ViewPage = 0;
    v.PictureShowing = false;
    e.loop.EngineMode = ModeViewer;
    v.CurrentTrack = 0;
    v.HoverItem = 0;
    drawViewPage(e);
    v.ViewerBusy = false;
    return true;
}

// Prepares three pictures: SceneBuffer holds the plain page with its plates and digits, WorkBuffer
// the lit page, and ScreenBuffer what is shown. Hover and glow write to ScreenBuffer only and take
// their pixels from the other two, so those must stay unchanged while the page is up. ViewPage
// must already be a valid index.
void drawViewPage(Engine& e) {
    ViewerState& v = e.viewer;
    v.GlowCounters.fill(0);
    const ViewPageDef& page = v.view.pages[size_t(v.ViewPage)];
    loadInto(e, page.picture, e.SceneBuffer);
    loadInto(e, page.litPicture, e.BackgroundBuffer);
    e.WorkBuffer = e.BackgroundBuffer;
    if (v.view.type == 3) {
        // State 2 makes the entries answer to the pointer; no plates or completion digits are
        // drawn for this type.
        v.EntryState[size_t(v.ViewPage)].fill(2);
    } else {
        for (int n = 1; n <= ViewEntryCount; ++n) {
            const int state = v.EntryState[size_t(v.ViewPage)][n];
            // The last arm is a temporary, so the expression yields an Image of its own, which the
            // reference keeps alive for this pass of the loop. State 3 gets an empty one, leaving
            // the thumbnail in the page picture uncovered.
            const Image& plate = state == 1 ? v.plate : state == 2 ? v.plate2 : Image();
            const ViewDefinition::Corner c = v.view.thumbs[n];
            if (!plate.empty() && c.x != ThumbOutside) drawSideMasked(e.SceneBuffer, c.x, plate, c.y);
        }
        if (v.view.type == 0 && !v.digits.empty()) {
            CompletionDigit digits[3];
            const int count = completionDigits(v.SeenPictures, v.TotalPictures, digits);
            // The digits lie side by side in one strip, each 24 wide and 36 high, so digit 7
            // starts at x 168.
            for (int i = 0; i < count; ++i) e.SceneBuffer.copyFrom(v.digits, {24 * digits[i].digit, 0, 24, 36}, digits[i].x, 5);
        }
    }
    e.ScreenBuffer = e.SceneBuffer;
    showWholeScreen(e);
}

// --- Hover, glow and the viewer pass ---------------------------------------------------------

int viewerHitTest(const Engine& e, int x, int y) {
    const ViewerState& v = e.viewer;
    // Before any view has been opened there are no states to index.
    if (v.EntryState.empty()) return 0;
    const auto& states = v.EntryState[size_t(v.ViewPage)];
    for (int n = 1; n < ViewEntryCount; ++n)
        if ((states[n] == 2 || states[n] == 3) && thumbArea(v, n).contains(x, y)) return n;
    for (int slot = 0; slot < ViewPageButtonCount; ++slot) {
        const ViewButtonDef& b = v.view.pageButtons[slot];
        if (b.activeOn(v.ViewPage) && b.area.contains(x, y)) return ViewItemPageButton + slot;
    }
    // The sixth character of the name is the view's digit: in VIEW_3 it is '3', so button 3, which
    // would lead to the view already open, is passed over.
    const char own = v.ViewName.size() > 5 ? v.ViewName[5] : 0;
    for (int d = 0; d < ViewButtonCount; ++d) {
        const ViewButtonDef& b = v.view.viewButtons[d];
        if (own == '0' + d) continue;
        if (b.activeOn(v.ViewPage) && b.area.contains(x, y)) return ViewItemViewButton + d;
    }
    if (v.view.exit.contains(x, y)) return ViewItemExit;
    if (v.view.prev.contains(x, y)) return ViewItemPrev;
    if (v.view.next.contains(x, y)) return ViewItemNext;
    return 0;
}

namespace {

void lightItem(Engine& e, int item) {
    const ViewRect r = itemArea(e.viewer, item);
    // Puts the fully lit look into ScreenBuffer; SceneBuffer keeps the plain one, so the glow can
    // later fade back to it.
    e.ScreenBuffer.copyFrom(e.WorkBuffer, {r.x1, r.y1, r.width(), r.height()}, r.x1, r.y1);
    showArea(e, r);
}

void showCaption(Engine& e, const std::string& caption) {
    Image area(380, 22);
    // Starting from the plain page wipes the previous caption. The result goes straight to the
    // picture area and not into ScreenBuffer, so the next showWholeScreen covers it.
    area.copyFrom(e.SceneBuffer, {220, 423, 380, 22}, 0, 0);
    drawText(area, 0, 0, TextStyle{"ＭＳ Ｐゴシック", 17, false}, 0x000000, sjisToUtf8(caption));
    e.platform.copyToPictureArea(area.view(), {0, 0, 380, 22}, 220, 423);
    e.pictureAreaChanged = true;
}

// The element's rectangle as the page blended towards its lit look by 8 × glow / 256,
// over whole groups of 8 pixels and never outside the picture area.
void drawGlow(Engine& e, const ViewRect& r, int glow) {
    // A glow of 16 gives level 128, half lit; 32 gives 256, fully lit; and 0 gives the plain page
    // again.
    const int level = std::clamp(8 * glow, 0, 256);
    const int x1 = std::max(r.x1, 0);
    // The width is rounded up from the unclipped left edge: 45 pixels become 48. The rounding can
    // reach past the element, hence the limit at the right border.
    const int x2 = std::min(r.x1 + (r.width() + 7) / 8 * 8, PictureWidth);
    const int y1 = std::max(r.y1, 0), y2 = std::min(r.y2, PictureHeight);
    if (x2 <= x1 || y2 <= y1) return;
    const int bytes = 3 * (x2 - x1);
    for (int y = y1; y < y2; ++y) {
        const uint8_t* page = e.SceneBuffer.row(y) + 3 * x1;
        const uint8_t* lit = e.WorkBuffer.row(y) + 3 * x1;
        uint8_t* out = e.ScreenBuffer.row(y) + 3 * x1;
        const int groups = bytes / 8;
        blendRowsLevel(page, lit, groups, level, out);
        // Finishes the bytes that do not fill a group of 8. They occur only when clipping has
        // broken the rounded width: 45 pixels are 135 bytes, which is 16 groups and 7 bytes over.
        for (int i = groups * 8; i < bytes; ++i) out[i] = uint8_t((lit[i] * level + page[i] * (256 - level)) >> 8);
    }
}

bool glowingItem(int item) {
    return (item >= 1 && item < ViewEntryCount) || item == ViewItemNext || item == ViewItemPrev ||
           item == ViewItemExit || (item >= ViewItemPageButton && item < ViewItemPageButton + ViewPageButtonCount);
}

}  // namespace

void viewerMouseMove(Engine& e, int x, int y) {
    ViewerState& v = e.viewer;
    if (v.PictureShowing || v.ViewerBusy || !v.open) return;
    const int item = viewerHitTest(e, x, y);
    if (item >= 1 && item <= ViewEntryCount) {
        lightItem(e, item);
        // HoverItem still holds the item from the previous move, so the caption is drawn once on
        // entering an entry and not on every movement over it.
        if (v.view.type == 1 && item != v.HoverItem)
            showCaption(e, v.view.pages[size_t(v.ViewPage)].entries[item].caption);
    } else if (item == ViewItemNext || item == ViewItemPrev) {
        if (v.view.pageCount != 1) lightItem(e, item);
    } else if (item == ViewItemExit || (item >= ViewItemPageButton && item < ViewItemViewButton)) {
        lightItem(e, item);
    }
    // Sets up the fade in advance. viewerPass skips the hovered item, so the counter stays at 16
    // until the pointer leaves and only then runs down.
    if (item != 0 && item < ViewItemCount) v.GlowCounters[size_t(item)] = 16;
    v.HoverItem = item;
}

void viewerPass(Engine& e) {
    ViewerState& v = e.viewer;
    if (v.PictureShowing || !v.open) return;
    const uint32_t tick = v.ViewTick++;
    // True on ticks 31, 63 and so on. The counter of 32 drops by one per pass and reaches 0 just
    // before the next pulse, so the current track keeps pulsing; the next button, set to 16, fades
    // in half that time.
    if (v.view.type == 3 && (tick & 31) == 31 && v.CurrentTrack != 0) {
        v.GlowCounters[ViewItemNext] = 16;
        if (v.CurrentTrack < ViewEntryCount) v.GlowCounters[size_t(v.CurrentTrack)] = 32;
    }
    bool redrawn = false;
    for (int item = 1; item < ViewItemCount; ++item) {
        int& glow = v.GlowCounters[size_t(item)];
        if (glow == 0 || item == v.HoverItem || !glowingItem(item)) continue;
        // Lowered before drawing, so the last step is drawn with glow 0 and leaves the plain page
        // behind. Drawing first would leave the element faintly lit.
        glow -= 1;
        drawGlow(e, itemArea(v, item), glow);
        redrawn = true;
    }
    // The items are blended into ScreenBuffer one by one and copied out together once, and a pass
    // without any glow copies nothing.
    if (redrawn) showWholeScreen(e);
}

}  // namespace orv
