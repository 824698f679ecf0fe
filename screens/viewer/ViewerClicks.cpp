// The viewer's clicks: a gallery entry's pictures shown in turn (a tall one scrolled),
// the page and view buttons, the music rooms, EXIT, and the scene replay with its return.
#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "graphics/Composition.h"
#include "graphics/FrameClock.h"
#include "graphics/PictureLoader.h"
#include "platform/TextCodec.h"
#include "screens/Screens.h"
#include "screens/viewer/Viewer.h"
#include "script/Jumps.h"
#include "script/Script.h"
#include "sound/Channels.h"
#include "sound/SoundCommands.h"

namespace orv {

// --- Showing a gallery entry's pictures ------------------------------------------------------

namespace {

// Turns clicks into changes of e.viewer and redraws. viewerClick is the way in: it drops clicks
// while ViewerBusy is set, goes by the HoverItem number instead of the coordinates, handles the
// view and page buttons itself and passes the rest on by the view's type. A gallery entry keeps
// its cursor and scroll phase between clicks, so a left click carries on from the one before. A
// replay stores ReplayReturn and S[28] before it loads its script and leaves the view open, and
// endViewerReplay needs all three to bring the page back.
void showPictureWindow(Engine& e, int offset) {
    const Image& picture = e.viewer.shownPicture;
    Image frame(PictureWidth, PictureHeight);
    frame.copyFrom(picture, {0, offset, PictureWidth, PictureHeight}, 0, 0);
    e.platform.copyToPictureArea(frame.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
    e.platform.refresh();
}

void scrollPicture(Engine& e, int from, int to) {
    startFrameClock(e);
    int offset = from;
    while (offset != to && !e.loop.WindowClosed && !e.loop.QuitRequested) {
        const int step = 20 * int(waitFrame(e, 30));
        // The clamp makes the last step land exactly on the target, which the loop's end test
        // relies on: from 50 to 0 with a step of 60 gives max(-10, 0) = 0.
        offset = from < to ? std::min(offset + step, to) : std::max(offset - step, to);
        showPictureWindow(e, offset);
    }
}

// The next seen picture of the entry from the cursor on: at most one round of its names,
// so duplicates or a full entry never spin.
void showNextPicture(Engine& e) {
    ViewerState& v = e.viewer;
    const std::vector<std::string>& names = v.view.pages[size_t(v.ViewPage)].entries[v.ShownEntry].pictures;
    const int count = int(names.size());
    for (int step = 0; step < count; ++step) {
        // The cursor can equal the count after the last name, and the remainder brings it round:
        // with 3 names and cursor 3 the steps try 0, 1 and 2.
        const int index = (v.PictureCursor + step) % count;
        if (!pictureSeen(e, names[size_t(index)])) continue;
        // Stays set through loading and scrolling and must be cleared on both ways out, or
        // viewerClick would drop every later click.
        v.ViewerBusy = true;
        if (!loadPicture(e.archives, names[size_t(index)], v.shownPicture)) {
            v.ViewerBusy = false;
            return;
        }
        // A tall picture first appears at its lower end; the next showing scrolls up to the top,
        // and later ones go down and up by turns. The phase belongs to the entry, so a second tall
        // picture begins with a scroll.
        const int height = v.shownPicture.height();
        if (height <= PictureHeight) {  // 580..600 rows too: nothing to scroll
            showPictureWindow(e, 0);
        } else if (v.ScrollPhase == 0) {
            showPictureWindow(e, height - PictureHeight);
            v.ScrollPhase = 1;
        } else if (v.ScrollPhase == 1) {
            scrollPicture(e, height - PictureHeight, 0);
            v.ScrollPhase = 2;
        } else {
            scrollPicture(e, 0, height - PictureHeight);
            v.ScrollPhase = 1;
        }
        v.PictureCursor = index + 1;
        v.ViewerBusy = false;
        return;
    }
}

void closePicture(Engine& e) {
    e.viewer.PictureShowing = false;
    e.viewer.shownPicture = Image();
    drawViewPage(e);
}

}  // namespace

// --- Clicks, the music rooms and EXIT --------------------------------------------------------

namespace {

void putTrackPicture(Engine& e, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "ssd%02d", number);
    Image picture;
    if (!loadPicture(e.archives, name, picture)) return;
    e.ScreenBuffer.copyFrom(picture, {0, 0, picture.width(), picture.height()}, 432, 478);
    // showArea takes two corners, while copyFrom above takes an origin and a size.
    showArea(e, {432, 478, 432 + picture.width(), 478 + picture.height()});
}

void playTrack(Engine& e, int number) {
    e.viewer.CurrentTrack = number;
    SetMusic(e, number);
}

// Every kind of view leaves the same way: the music stops, the save and load controls
// come back as they were before the viewer opened, and the opening script goes on.
void exitViewer(Engine& e) {
    ViewerState& v = e.viewer;
    SetMusic(e, 0);
    freeViewerPictures(v);
    v.open = false;
    v.PictureShowing = false;
    e.loop.EngineMode = ModeScript;
    // S[0] has to be back before refreshSaveLoadControls runs, so that call stays last.
    e.script.ReplayOrigin = 0;
    e.vars.S[0] = v.savedS000;
    refreshSaveLoadControls(e);
}

// Declared early because viewerClick calls it; the body is with the replay code below.
void startViewerReplay(Engine& e, int entry);

}  // namespace

// Closes the view without touching the music, EngineMode or ReplayOrigin, which stay the caller's
// business. With no view open it returns at once, so an old savedS000 never overwrites S[0].
void leaveViewer(Engine& e) {
    ViewerState& v = e.viewer;
    if (!v.open) return;
    freeViewerPictures(v);
    v.open = false;
    v.PictureShowing = false;
    e.vars.S[0] = v.savedS000;
    refreshSaveLoadControls(e);
}

namespace {

void musicRoomClick(Engine& e, int item) {
    ViewerState& v = e.viewer;
    if (item >= 1 && item <= ViewEntryCount) {
        // LastTrack survives a stop, which clears only CurrentTrack; that is how Next knows what
        // to start again.
        v.LastTrack = item;
        putTrackPicture(e, item);
        playTrack(e, item);
    } else if (item == ViewItemNext) {
        // Next acts only when the music was stopped and a track has been chosen before.
        if (v.CurrentTrack != 0 || v.LastTrack == 0) return;
        putTrackPicture(e, 81);
        playTrack(e, v.LastTrack);
    } else if (item == ViewItemPrev) {
        v.CurrentTrack = 0;
        SetMusic(e, 0);
    } else if (item == ViewItemExit) {
        exitViewer(e);
    }
}

void trackPictureClick(Engine& e, int entry) {
    // Starting again from SceneBuffer wipes what an earlier click drew, so only the clicked
    // entry's rectangle comes from WorkBuffer.
    e.ScreenBuffer = e.SceneBuffer;
    const ViewRect r = thumbArea(e.viewer, entry);
    e.ScreenBuffer.copyFrom(e.WorkBuffer, {r.x1, r.y1, r.width(), r.height()}, r.x1, r.y1);
    showWholeScreen(e);
    putTrackPicture(e, entry);
    playTrack(e, entry);
}

void galleryClick(Engine& e, MouseButton button, int item) {
    ViewerState& v = e.viewer;
    if (v.PictureShowing) {
        if (button == MouseButton::Left) showNextPicture(e);
        else closePicture(e);
        return;
    }
    if (item >= 1 && item <= ViewEntryCount) {
        if (v.view.type != 0) return;
        v.ShownEntry = item;
        v.PictureCursor = 0;
        v.ScrollPhase = 0;
        v.PictureShowing = true;
        showNextPicture(e);
    } else if (item == ViewItemNext) {
        v.ViewPage = (v.ViewPage + 1) % v.view.pageCount;
        drawViewPage(e);
    } else if (item == ViewItemPrev) {
        // Adding pageCount before taking one away keeps the value from going negative: page 0 of 3
        // gives (0 + 3 - 1) % 3 = 2. pageCount must be at least 1.
        v.ViewPage = (v.ViewPage + v.view.pageCount - 1) % v.view.pageCount;
        drawViewPage(e);
    } else if (item == ViewItemExit) {
        exitViewer(e);
    }
}

}  // namespace

void viewerClick(Engine& e, MouseButton button, int, int) {
    ViewerState& v = e.viewer;
    // A click during a scroll was already taken by the pump that runs it: drop it.
    if (v.ViewerBusy || !v.open) return;
    if (button == MouseButton::Right) {
        if (v.PictureShowing) closePicture(e);
        return;
    }
    // Under a shown picture the page's items don't count. Item 0 matches no button or entry and
    // falls through to galleryClick, which shows the next picture.
    const int item = v.PictureShowing ? 0 : v.HoverItem;
    if (item >= ViewItemViewButton && item < ViewItemViewButton + ViewButtonCount) {
        char name[16];
        // Item 113 opens VIEW_3.
        std::snprintf(name, sizeof name, "VIEW_%d", item - ViewItemViewButton);
        openView(e, name);
        return;
    }
    if (item >= ViewItemPageButton && item < ViewItemPageButton + ViewPageButtonCount) {
        v.ViewPage = v.view.pageButtons[size_t(item - ViewItemPageButton)].target;
        drawViewPage(e);
        return;
    }
    const int type = v.view.type;
    const bool entry = item >= 1 && item <= ViewEntryCount;
    if (type == 1 && entry) return startViewerReplay(e, item);
    if (type == 2 && entry) return trackPictureClick(e, item);
    // A music room takes its navigation items here too, because Next and Prev start and stop the
    // music there instead of turning the page.
    if (type == 3) return musicRoomClick(e, item);
    galleryClick(e, button, item);
}

void commandViewer(Engine& e, const char* argument) {
    // A null argument becomes an empty name. Trailing spaces and carriage returns are cut so that
    // they don't become part of the name looked up.
    std::string name(argument ? argument : "");
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    openView(e, name);
}

// --- Scene replay and its return -------------------------------------------------------------

namespace {

void startViewerReplay(Engine& e, int entry) {
    ViewerState& v = e.viewer;
    const std::string value = v.view.pages[size_t(v.ViewPage)].entries[entry].script;
    const size_t colon = value.find(':');
    // The entry's text is a script name with an optional label: "abc:start" gives script abc and
    // label start. Without a colon, find returns npos and the minimum takes up to 100 characters
    // as the name.
    const std::string script = fitField(value.substr(0, std::min(colon, size_t(100))), ScriptNameField);
    const std::string label = colon == std::string::npos ? std::string() : value.substr(colon + 1);
    // A scene whose script is not there leaves the viewer as it was.
    if (script.empty() || !e.archives.findScript(script)) {
        scriptWarning(e, "missing script '" + sjisToUtf8(script) + "'");
        return;
    }
    // The return point and S[28] are taken before the lines below overwrite the script's state and
    // set S[28] to 1.
    v.ReplayReturn = currentReturnPoint(e);
    v.savedS028 = e.vars.S[28];
    e.loop.EngineMode = ModeScript;
    e.script.ReplayOrigin = 1;
    e.script.CallDepth = 0;
    e.script.CurrentScriptName = script;
    scriptChangeReset(e);
    e.text.WindowShown = false;
    e.vars.S[60] = 0;
    LoadScript(e, script, 1);
    e.vars.S[28] = 1;
    refreshSaveLoadControls(e);
    // By now the script is loaded, so a missing label only warns and the replay goes on.
    if (!label.empty() && !JumpToLabel(e, label)) scriptWarning(e, "missing label '" + label + "'");
}

}  // namespace

void endViewerReplay(Engine& e) {
    ViewerState& v = e.viewer;
    if (e.script.ReplayOrigin != 1) return;
    StopLoopEffect(e);
    // The view can have been closed by leaveViewer while the scene ran.
    if (!v.open) {
        // No page to come back to: the replay only ends.
        e.script.ReplayOrigin = 0;
        refreshSaveLoadControls(e);
        return;
    }
    e.script.ReplayOrigin = 0;
    restoreReturnPoint(e, v.ReplayReturn);
    e.vars.S[150] = 0;
    e.vars.S[4] = 0;
    stopSkip(e);
    SetMusic(e, v.view.music);
    e.vars.S[28] = v.savedS028;
    e.loop.EngineMode = ModeViewer;
    // Cleared so that the entry that started the replay doesn't still count as pointed at.
    v.HoverItem = 0;
    drawViewPage(e);
    refreshSaveLoadControls(e);
}

}  // namespace orv
