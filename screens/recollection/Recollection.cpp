// The recollection screen: chapters of visited scenes, ten record slots to fill by
// dragging, and the replay of one scene or of a whole slot, after which the screen comes
// back. Entered by `kaisou`; its close button returns to the script that opened it.
//
// Index of this file:
//   - the index and the visited marks
//   - drawing: chapter part, scene list, slot panel
//   - opening, closing and the replays
//   - hover and dragging
//   - mouse down and up, the timer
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
#include "screens/recollection/SlotNameDialog.h"
#include "script/Script.h"
#include "sound/Channels.h"
#include "sound/SoundCommands.h"

namespace orv {

// --- The index and the visited marks -------------------------------------------------------

void loadFlashbackIndex(Engine& e) {
    RecollectionState& r = e.recollection;
    r.index = FlashbackIndex();
    if (!LoadScript(e, "sys_flashbak", 2)) return;
    r.index = readFlashbackIndex({e.script.AuxScriptBuffer.data(), size_t(std::max(0, e.script.AuxScriptSize))});
}

void reportScriptVisited(Engine& e, std::string_view name) {
    markVisited(e.recollection.index, e.progress.RecollectionFlags, name);
}

// --- Drawing: chapter part, scene list, slot panel ----------------------------------------

namespace {

struct Box {
    int x1, y1, x2, y2;
};
constexpr Box ChapterTabs[ChapterLimit] = {{56, 26, 234, 48},  {246, 26, 424, 48},  {56, 52, 234, 74},
                                           {246, 52, 424, 74}, {56, 78, 234, 100},  {246, 78, 424, 100},
                                           {56, 104, 234, 126}, {246, 104, 424, 126}};
constexpr int ButtonClose = 1, ButtonPlay = 2, ButtonClear = 3, ButtonName = 7;
struct ButtonArea {
    int number, x, y, width, height;
};
constexpr ButtonArea Buttons[] = {{ButtonClose, 626, 0, 172, 34},
                                  {ButtonPlay, 707, 531, 80, 69},
                                  {ButtonClear, 550, 531, 80, 69},
                                  {ButtonName, 473, 531, 80, 69}};
constexpr int StripX = 520, StripY = 402, StripLabelHeight = 46;
constexpr uint32_t White = 0xFFFFFF, Black = 0x000000, Lime = 0x00FF00, Blue = 0xFF0000;

TextStyle faceStyle(int height, bool bold = false) { return TextStyle{"ＭＳ Ｐゴシック", height, bold}; }

int cellX(int s) { return 25 + 120 * (s % 4); }
int cellY(int s) { return 140 + 12 * (s / 4); }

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
    drawText(target, x + 1, y + 1, style, Black, text);
    drawText(target, x, y, style, White, text);
}

const std::vector<std::string>& chapterLabels(const RecollectionState& r) { return r.index.chapters[size_t(r.Chapter)]; }

void drawChapterPart(Engine& e) {
    RecollectionState& r = e.recollection;
    e.ScreenBuffer.fillAll(0);
    e.ScreenBuffer.copyFrom(r.screen, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    const Box& tab = ChapterTabs[r.Chapter];
    lightFromLit(e, e.ScreenBuffer, tab.x1, tab.y1, tab.x2 - tab.x1, tab.y2 - tab.y1);
    const int labels = int(chapterLabels(r).size());
    if (labels > 1) {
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
    r.ListCells = {};
    if (labels.empty()) return;
    r.ListCells = layOutSceneList(r.index, e.progress.RecollectionFlags, labels[size_t(std::min<int>(k, int(labels.size()) - 1))]);
    for (int s = 0; s < ListCellCount; ++s) {
        const ListCell& cell = r.ListCells[size_t(s)];
        if (cell.header) shadowedText(e.ScreenBuffer, cellX(s), cellY(s), faceStyle(11, true), r.index.title(cell.header).substr(1));
        if (cell.entry) shadowedText(e.ScreenBuffer, cellX(s), cellY(s), faceStyle(11), r.index.title(cell.entry));
    }
}

RecordSlot& currentSlot(Engine& e) { return e.progress.RecordSlots[size_t(e.recollection.Slot)]; }

std::string slotName(Engine& e) {
    RecordSlot& slot = currentSlot(e);
    if (slot.name[0] == 0) std::snprintf(slot.name.data(), slot.name.size(), "Record Slot %d", e.recollection.Slot + 1);
    return std::string(slot.name.data());
}

void drawSlotPanel(Engine& e) {
    RecollectionState& r = e.recollection;
    r.panel.copyFrom(r.screen, {476, 41, 313, 414}, 0, 0);
    e.ScreenBuffer.copyFrom(r.screen, {470, 467, 330, 64}, 470, 467);
    lightFromLit(e, e.ScreenBuffer, 470 + 66 * (r.Slot % 5), 467 + 32 * (r.Slot / 5), 66, 32);
    const RecordSlot& slot = currentSlot(e);
    for (int i = 0; i < RecordSlotPlaylistLength && slot.entries[size_t(i)] != 0; ++i)
        if (r.index.isScene(slot.entries[size_t(i)]))
            drawText(r.panel, 29 + 150 * (i / 15), 29 + 26 * (i % 15), faceStyle(12), White,
                     sjisToUtf8(r.index.title(slot.entries[size_t(i)])));
    e.ScreenBuffer.copyFrom(r.panel, {0, 0, r.panel.width(), r.panel.height()}, 476, 41);
    // The name goes over the panel, which would hide it otherwise.
    const std::string name = slotName(e);
    drawText(e.ScreenBuffer, 428, 108, faceStyle(22), White, sjisToUtf8(name));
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
    if (!e.archives.findScript(name)) {
        scriptWarning(e, "missing script '" + sjisToUtf8(name) + "'");
        return false;
    }
    e.loop.EngineMode = ModeScript;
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
    for (; r.PlaylistPos < RecordSlotEntryCount && r.Playlist[size_t(r.PlaylistPos)] != 0; ++r.PlaylistPos)
        if (startScene(e, r.Playlist[size_t(r.PlaylistPos)], r.prefixed)) return true;
    return false;
}

void playAlone(Engine& e, int entry) {
    RecollectionState& r = e.recollection;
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

}  // namespace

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
    r.RecollectionReturn = currentReturnPoint(e);
    r.open = true;
    e.loop.EngineMode = ModeRecollection;
    refreshSaveLoadControls(e);
    r.Hovered = 0;
    redrawScreen(e);
}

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

// --- Hover and dragging -----------------------------------------------------------------------

namespace {

int listCellAt(int x, int y) {
    if (x < 25 || x > 504 || y < 140 || y > 475) return -1;
    const int s = (x - 25) / 120 + 4 * ((y - 140) / 12);
    return s < ListCellCount ? s : -1;
}

int buttonAt(int x, int y) {
    for (const ButtonArea& b : Buttons)
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return b.number;
    return 0;
}

const ButtonArea* buttonArea(int number) {
    for (const ButtonArea& b : Buttons)
        if (b.number == number) return &b;
    return nullptr;
}

int slotEntryValue(Engine& e, int i) {
    if (i < 0 || i >= RecordSlotPlaylistLength) return 0;
    const int value = currentSlot(e).entries[size_t(i)];
    return e.recollection.index.isScene(value) ? value : 0;
}

void moveDragLabel(Engine& e, int x, int y) {
    RecollectionState& r = e.recollection;
    showRect(e, r.labelX, r.labelY, r.dragLabel.width(), r.dragLabel.height());
    r.labelX = x - r.dragOffsetX;
    r.labelY = y - r.dragOffsetY;
    showImageAt(e, r.dragLabel, r.labelX, r.labelY);
}

void startDrag(Engine& e, int dragging, int entry, int cornerX, int cornerY, int x, int y) {
    RecollectionState& r = e.recollection;
    r.Dragging = dragging;
    r.dragEntry = entry;
    r.dragLabel.fillAll(0x808080);
    const std::string title = sjisToUtf8(r.index.title(entry));
    drawText(r.dragLabel, 1, 1, faceStyle(12, true), Black, title);
    drawText(r.dragLabel, 0, 0, faceStyle(12, true), White, title);
    r.dragOffsetX = x - cornerX;
    r.dragOffsetY = y - cornerY;
    r.dragDownX = x;
    r.dragDownY = y;
    r.labelX = cornerX;
    r.labelY = cornerY;
    showImageAt(e, r.dragLabel, cornerX, cornerY);
    r.ClickWindow = 5;
}

}  // namespace

void recollectionMouseMove(Engine& e, int x, int y) {
    RecollectionState& r = e.recollection;
    if (!r.open) return;
    if (r.Dragging) return moveDragLabel(e, x, y);
    const int s = listCellAt(x, y);
    if (s >= 0) {
        const int entry = r.ListCells[size_t(s)].entry;
        if (s + 1 != r.Hovered && entry) {
            showAll(e);
            Image cell(120, 12);
            cell.copyFrom(e.ScreenBuffer, {cellX(s), cellY(s), 120, 12}, 0, 0);
            drawText(cell, 0, 0, faceStyle(11), Lime, sjisToUtf8(r.index.title(entry)));
            showImageAt(e, cell, cellX(s), cellY(s));
            r.Hovered = s + 1;
        }
        return;
    }
    const int i = slotEntryAt(x, y);
    if (i >= 0 && slotEntryValue(e, i)) {
        if (HoverSlotEntry + i != r.Hovered) {
            showImageAt(e, r.panel, 476, 41);
            Image place(150, 14);
            place.copyFrom(r.panel, {29 + 150 * (i / 15), 29 + 26 * (i % 15), 150, 14}, 0, 0);
            drawText(place, 0, 0, faceStyle(12), Blue, sjisToUtf8(r.index.title(slotEntryValue(e, i))));
            showImageAt(e, place, slotEntryX(i), slotEntryY(i));
            r.Hovered = HoverSlotEntry + i;
        }
        return;
    }
    if (const int b = buttonAt(x, y)) {
        if (HoverButton + b != r.Hovered) {
            showAll(e);
            const ButtonArea* area = buttonArea(b);
            Image lit(area->width, area->height);
            lit.copyFrom(r.lit, {area->x, area->y, area->width, area->height}, 0, 0);
            showImageAt(e, lit, area->x, area->y);
            r.Hovered = HoverButton + b;
        }
        return;
    }
    if (x >= 470 && x <= 799 && y >= 467 && y <= 530) {
        const int k = (x - 470) / 66 + 5 * ((y - 467) / 32);
        if (k != r.Slot && k < RecordSlotCount && HoverTab + k != r.Hovered) {
            showAll(e);
            Image tab(66, 32);
            tab.copyFrom(r.lit, {470 + 66 * (k % 5), 467 + 32 * (k / 5), 66, 32}, 0, 0);
            showImageAt(e, tab, 470 + 66 * (k % 5), 467 + 32 * (k / 5));
            r.Hovered = HoverTab + k;
        }
        return;
    }
    if (r.Hovered != 0) showAll(e);
    r.Hovered = 0;
}

// --- Mouse down and up, the timer ----------------------------------------------------------------

namespace {

void nameSlot(Engine& e) {
    SlotNameDialog dialog(slotName(e));
    runDialog(e, dialog);
    RecordSlot& slot = currentSlot(e);
    const std::string name = fitField(dialog.result(), RecordSlotNameSize);
    slot.name.fill(0);
    std::copy(name.begin(), name.end(), slot.name.begin());
    drawSlotPanel(e);
    showAll(e);
}

void buttonAction(Engine& e, int b) {
    RecollectionState& r = e.recollection;
    if (const ButtonArea* area = buttonArea(b)) {
        Image lit(area->width, area->height);
        lit.copyFrom(r.lit, {area->x, area->y, area->width, area->height}, 0, 0);
        showImageAt(e, lit, area->x, area->y);
    }
    switch (b) {
    case ButtonClose: closeRecollection(e); break;
    case ButtonPlay: playSlot(e); break;
    case ButtonClear:
        currentSlot(e).entries.fill(0);
        drawSlotPanel(e);
        showAll(e);
        break;
    case ButtonName: nameSlot(e); break;
    default: break;
    }
}

// The scene under the pointer for a double click: a list cell or a slot entry.
int sceneUnder(Engine& e, int x, int y) {
    const int s = listCellAt(x, y);
    if (s >= 0) return e.recollection.ListCells[size_t(s)].entry;
    return slotEntryValue(e, slotEntryAt(x, y));
}

}  // namespace

void recollectionClick(Engine& e, bool rightButton, int x, int y) {
    RecollectionState& r = e.recollection;
    if (!r.open || e.loop.EngineMode != ModeRecollection) return;
    for (int tab = 0; tab < r.index.chapterCount && tab < ChapterLimit; ++tab) {
        const Box& t = ChapterTabs[tab];
        if (tab != r.Chapter && x >= t.x1 && x < t.x2 && y >= t.y1 && y < t.y2) {
            r.Chapter = tab;
            return redrawScreen(e);
        }
    }
    const int labels = int(chapterLabels(r).size());
    if (labels > 1 && x > StripX - 1 && x < StripX + 20 && y > StripY - 1 && y < StripY + StripLabelHeight * labels) {
        r.SubList[size_t(r.Chapter)] = (y - StripY) / StripLabelHeight;
        return redrawScreen(e);
    }
    if (!rightButton && r.ClickWindow > 0) {
        if (const int entry = sceneUnder(e, x, y)) return playAlone(e, entry);
    }
    if (rightButton) {
        r.Hovered = 0;
        return;
    }
    const int s = listCellAt(x, y);
    if (s >= 0 && r.ListCells[size_t(s)].entry)
        return startDrag(e, s + 1, r.ListCells[size_t(s)].entry, cellX(s), cellY(s), x, y);
    if (r.Hovered >= HoverSlotEntry && r.Hovered < HoverSlotEntry + RecordSlotPlaylistLength) {
        const int i = r.Hovered - HoverSlotEntry;
        if (const int entry = slotEntryValue(e, i)) startDrag(e, HoverSlotEntry + i, entry, slotEntryX(i), slotEntryY(i), x, y);
    } else if (r.Hovered >= HoverTab && r.Hovered < HoverTab + RecordSlotCount) {
        r.Slot = r.Hovered - HoverTab;
        drawSlotPanel(e);
        showAll(e);
    } else if (r.Hovered > HoverButton && r.Hovered < HoverTab) {
        buttonAction(e, r.Hovered - HoverButton);
    }
}

void recollectionMouseUp(Engine& e, int x, int y) {
    RecollectionState& r = e.recollection;
    if (!r.open || r.Dragging == 0) return;
    // A press and release in one place is a click: it starts a double click, never a move.
    if (x != r.dragDownX || y != r.dragDownY) {
        const int target = slotEntryAt(x - r.dragOffsetX + 50, y - r.dragOffsetY + 10);
        const int from = r.Dragging >= HoverSlotEntry ? r.Dragging - HoverSlotEntry : -1;
        Playlist30 list{};
        RecordSlot& slot = currentSlot(e);
        std::copy(slot.entries.begin(), slot.entries.begin() + RecordSlotPlaylistLength, list.begin());
        dropIntoSlot(list, from, r.dragEntry, target);
        std::copy(list.begin(), list.end(), slot.entries.begin());
    }
    r.Dragging = 0;
    drawSlotPanel(e);
    showAll(e);
}

void recollectionTick(Engine& e) {
    if (e.recollection.ClickWindow > 0) e.recollection.ClickWindow -= 1;
}

}  // namespace orv
