// The recollection screen: chapters of visited scenes, ten record slots to fill by
// dragging, and the replay of one scene or of a whole slot, after which the screen comes
// back. Entered by `kaisou`; its close button returns to the script that opened it.
//
// Index of this file:
//   - the index and the visited marks
//   - drawing: chapter part, scene list, slot panel
//   - opening, closing and the replays
#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "engine/ModalDialog.h"
#include "graphics/Composition.h"
#include "graphics/PictureLoader.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "screens/Screens.h"
#include "screens/recollection/RecollectionScreen.h"
#include "script/Script.h"
#include "sound/Channels.h"
#include "sound/SoundCommands.h"

namespace orv {

// --- The index and the visited marks -------------------------------------------------------

void loadFlashbackIndex(Engine& e) {
    RecollectionState& r = e.recollection;
    // The old index goes first, so when the script does not load the index stays empty: isScene is
    // false for every entry and no chapter tab reacts to a click.
    r.index = FlashbackIndex();
    if (!LoadScript(e, "sys_flashbak", 2)) return;
    // A negative size becomes 0 here; cast straight to size_t it would turn into a huge length.
    r.index = readFlashbackIndex({e.script.AuxScriptBuffer.data(), size_t(std::max(0, e.script.AuxScriptSize))});
}

void reportScriptVisited(Engine& e, std::string_view name) {
    markVisited(e.recollection.index, e.progress.RecollectionFlags, name);
}

// --- Drawing: chapter part, scene list, slot panel ----------------------------------------

namespace recollection {

TextStyle faceStyle(int height, bool bold) { return TextStyle{"ＭＳ Ｐゴシック", height, bold}; }


// Copies a rectangle of ScreenBuffer to the visible area, clipped to the picture area.
void showRect(Engine& e, int x, int y, int width, int height) {
    Rect area{x, y, width, height};
    int destX = x, destY = y;
    if (!clipCopy(area, destX, destY, PictureWidth, PictureHeight, PictureWidth, PictureHeight)) return;
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), area, destX, destY);
    e.pictureAreaChanged = true;
}
void showAll(Engine& e) { showRect(e, 0, 0, PictureWidth, PictureHeight); }

void showImageAt(Engine& e, const Image& image, int x, int y) {
    Rect area{0, 0, image.width(), image.height()};
    int destX = x, destY = y;
    if (!clipCopy(area, destX, destY, image.width(), image.height(), PictureWidth, PictureHeight)) return;
    e.platform.copyToPictureArea(image.view(), area, destX, destY);
    e.pictureAreaChanged = true;
}

void lightFromLit(Engine& e, Image& target, int x, int y, int width, int height) {
    target.copyFrom(e.recollection.lit, {x, y, width, height}, x, y);
}

void shadowedText(Image& target, int x, int y, const TextStyle& style, std::string_view sjis) {
    const std::string text = sjisToUtf8(sjis);
    // The shadow is drawn first, one pixel right and down; drawn second it would cover parts of
    // the white letters.
    drawText(target, x + 1, y + 1, style, Black, text);
    drawText(target, x, y, style, White, text);
}


// Rebuilds ScreenBuffer from the plain picture and so wipes whatever was drawn there before; the
// scene list and slot panel must be drawn after it.
void drawChapterPart(Engine& e) {
    RecollectionState& r = e.recollection;
    e.ScreenBuffer.fillAll(0);
    e.ScreenBuffer.copyFrom(r.screen, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    const Box& tab = ChapterTabs[r.Chapter];
    lightFromLit(e, e.ScreenBuffer, tab.x1, tab.y1, tab.x2 - tab.x1, tab.y2 - tab.y1);
    const int labels = int(chapterLabels(r).size());
    if (labels > 1) {
        // The strip picture holds two columns 20 wide: the left one goes down for all labels, then
        // the chosen label is laid over it from the right one. With k = 2 that is source row 92,
        // drawn at y 402 + 92 = 494.
        e.ScreenBuffer.copyFrom(r.strip, {0, 0, 20, StripLabelHeight * labels}, StripX, StripY);
        const int k = r.SubList[size_t(r.Chapter)];
        e.ScreenBuffer.copyFrom(r.strip, {20, StripLabelHeight * k, 20, StripLabelHeight}, StripX, StripY + StripLabelHeight * k);
    }
    e.vars.S[26] = 0;
    e.vars.S[60] = 0;
    e.loop.Skipping = false;
}

void drawSceneList(Engine& e) {
    RecollectionState& r = e.recollection;
    const std::vector<std::string>& labels = chapterLabels(r);
    const int k = r.SubList[size_t(r.Chapter)];
    // Emptied before the early return, so a chapter without labels leaves no cells of the previous
    // chapter to hover or click.
    r.ListCells = {};
    if (labels.empty()) return;
    r.ListCells = layOutSceneList(r.index, e.progress.RecollectionFlags, labels[size_t(std::min<int>(k, int(labels.size()) - 1))]);
    for (int s = 0; s < ListCellCount; ++s) {
        const ListCell& cell = r.ListCells[size_t(s)];
        // The first character of a header's text is the '*' that marks it as one, so it is cut off
        // before drawing.
        if (cell.header) shadowedText(e.ScreenBuffer, cellX(s), cellY(s), faceStyle(11, true), r.index.title(cell.header).substr(1));
        if (cell.entry) shadowedText(e.ScreenBuffer, cellX(s), cellY(s), faceStyle(11), r.index.title(cell.entry));
    }
}

// A reference into e.progress: what callers write through it changes the kept slot itself, with no
// separate step to store it.
RecordSlot& currentSlot(Engine& e) { return e.progress.RecordSlots[size_t(e.recollection.Slot)]; }

std::string slotName(Engine& e) {
    RecordSlot& slot = currentSlot(e);
    // An empty name is filled in the slot itself, not just for display: Slot 2 becomes "Record
    // Slot 3". snprintf cuts the text to the field and ends it with 0.
    if (slot.name[0] == 0) std::snprintf(slot.name.data(), slot.name.size(), "Record Slot %d", e.recollection.Slot + 1);
    return std::string(slot.name.data());
}

void drawSlotPanel(Engine& e) {
    RecollectionState& r = e.recollection;
    r.panel.copyFrom(r.screen, {476, 41, 313, 414}, 0, 0);
    // The name's area reaches left of the panel: without its own restore a shorter name
    // would leave the longer one's first letters behind.
    e.ScreenBuffer.copyFrom(r.screen, SlotNameArea, SlotNameArea.x, SlotNameArea.y);
    e.ScreenBuffer.copyFrom(r.screen, {470, 467, 330, 64}, 470, 467);
    lightFromLit(e, e.ScreenBuffer, 470 + 66 * (r.Slot % 5), 467 + 32 * (r.Slot / 5), 66, 32);
    const RecordSlot& slot = currentSlot(e);
    // The first 0 ends the playlist. Titles run down two columns of 15: entry 17 lands at x 179, y
    // 81 in the panel.
    for (int i = 0; i < RecordSlotPlaylistLength && slot.entries[size_t(i)] != 0; ++i)
        if (r.index.isScene(slot.entries[size_t(i)]))
            drawText(r.panel, 29 + 150 * (i / 15), 29 + 26 * (i % 15), faceStyle(12), White,
                     sjisToUtf8(r.index.title(slot.entries[size_t(i)])));
    e.ScreenBuffer.copyFrom(r.panel, {0, 0, r.panel.width(), r.panel.height()}, 476, 41);
    // The name goes over the panel, which would hide it otherwise.
    const std::string name = slotName(e);
    drawText(e.ScreenBuffer, SlotNameX, SlotNameY, faceStyle(22), White, sjisToUtf8(name));
}

void redrawScreen(Engine& e) {
    drawChapterPart(e);
    drawSceneList(e);
    drawSlotPanel(e);
    showAll(e);
}

// --- Opening, closing and the replays ----------------------------------------------------------

void loadScreenPicture(Engine& e, const char* name, Image& target) {
    target = Image(PictureWidth, PictureHeight);
    if (!loadPicture(e.archives, name, target)) scriptWarning(e, std::string("missing picture '") + name + "'");
}

// Starts entry `entry` of the index in the script mode; false, changing nothing, when
// its script is not in the archives.
bool startScene(Engine& e, int entry, bool prefixed) {
    RecollectionState& r = e.recollection;
    if (!r.index.isScene(entry)) return false;
    const std::string name = fitField((prefixed ? "K_" : "") + r.index.FlashbackScripts[size_t(entry)], ScriptNameField);
    // Tested before anything is changed, so on false the caller can try the next entry with the
    // screen still intact.
    if (!e.archives.findScript(name)) {
        scriptWarning(e, "missing script '" + sjisToUtf8(name) + "'");
        return false;
    }
    e.loop.EngineMode = ModeScript;
    // The value 2 is what endRecollectionReplay looks for; without it the end of the script would
    // not lead on to the next scene or back to the screen.
    e.script.ReplayOrigin = 2;
    e.script.CallDepth = 0;
    e.script.CurrentScriptName = name;
    scriptChangeReset(e);
    e.text.WindowShown = false;
    LoadScript(e, name, 1);
    refreshSaveLoadControls(e);
    return true;
}

// Plays the playlist from PlaylistPos on, passing over scenes that are not there.
bool playFromPosition(Engine& e) {
    RecollectionState& r = e.recollection;
    // PlaylistPos stays on the entry that was started; endRecollectionReplay adds 1 before it
    // calls here again. False means the end or a 0 was reached.
    for (; r.PlaylistPos < RecordSlotEntryCount && r.Playlist[size_t(r.PlaylistPos)] != 0; ++r.PlaylistPos)
        if (startScene(e, r.Playlist[size_t(r.PlaylistPos)], r.prefixed)) return true;
    return false;
}

void playAlone(Engine& e, int entry) {
    RecollectionState& r = e.recollection;
    // With the rest of the list zeroed, playback ends after this one entry. When its script is
    // missing, startScene changes nothing and the screen stays up.
    r.Playlist.fill(0);
    r.Playlist[0] = entry;
    r.PlaylistPos = 0;
    r.prefixed = false;
    r.Dragging = 0;
    playFromPosition(e);
}

void playSlot(Engine& e) {
    RecollectionState& r = e.recollection;
    RecordSlot& slot = currentSlot(e);
    cleanSlot(slot, r.index);
    r.Playlist.fill(0);
    // The replay reads this copy, and the entries past it stay 0, which ends the walk after a full
    // slot.
    std::copy(slot.entries.begin(), slot.entries.begin() + RecordSlotPlaylistLength, r.Playlist.begin());
    r.PlaylistPos = 0;
    r.prefixed = true;
    playFromPosition(e);
}

void closeRecollection(Engine& e) {
    RecollectionState& r = e.recollection;
    r.screen = r.lit = r.strip = Image();
    r.open = false;
    e.loop.EngineMode = ModeScript;
    refreshSaveLoadControls(e);
}

}  // namespace recollection

using namespace recollection;

void commandKaisou(Engine& e) {
    RecollectionState& r = e.recollection;
    loadScreenPicture(e, "ss_kaiso", r.screen);
    loadScreenPicture(e, "ss_kaiso2", r.lit);
    r.strip = Image(40, StripLabelHeight * ChapterLabelLimit);
    loadPicture(e.archives, "ss_kaiso_p", r.strip);
    r.Slot = 0;
    r.Chapter = 0;
    r.SubList.fill(0);
    r.Dragging = 0;
    r.ClickWindow = 0;
    for (RecordSlot& slot : e.progress.RecordSlots) cleanSlot(slot, r.index);
    // Taken before a replay can replace the running script; endRecollectionReplay restores it when
    // the playlist is through.
    r.RecollectionReturn = currentReturnPoint(e);
    r.open = true;
    e.loop.EngineMode = ModeRecollection;
    refreshSaveLoadControls(e);
    r.Hovered = 0;
    redrawScreen(e);
}

// Drops the screen without touching the engine mode or the controls, unlike closeRecollection. A
// replay under way then finds open false at its end and does not come back here.
void leaveRecollection(Engine& e) {
    RecollectionState& r = e.recollection;
    if (!r.open) return;
    r.screen = r.lit = r.strip = Image();
    r.open = false;
}

// Moves a replay on by one step: the next playable scene if there is one, otherwise the return
// point is restored and the screen drawn again. The pictures are still loaded then, because
// startScene leaves open and the images alone.
void endRecollectionReplay(Engine& e) {
    RecollectionState& r = e.recollection;
    if (e.script.ReplayOrigin != 2) return;
    StopLoopEffect(e);
    if (!r.open) {
        e.script.ReplayOrigin = 0;
        refreshSaveLoadControls(e);
        return;
    }
    r.PlaylistPos += 1;
    if (playFromPosition(e)) return;
    e.script.ReplayOrigin = 0;
    restoreReturnPoint(e, r.RecollectionReturn);
    e.loop.EngineMode = ModeRecollection;
    r.Hovered = 0;
    redrawScreen(e);
    SetMusic(e, 1);
    refreshSaveLoadControls(e);
}

}  // namespace orv
