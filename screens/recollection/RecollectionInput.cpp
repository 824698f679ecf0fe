// The recollection screen's mouse: hover, dragging scenes into and within a slot, the
// chapter tabs, the sub-list strip, the slot tabs and buttons, and the double click.
//
// Index of this file:
//   - hover and dragging
//   - mouse down and up, the timer
#include "engine/ModalDialog.h"
#include "graphics/Composition.h"
#include "platform/TextCodec.h"
#include "screens/Screens.h"
#include "screens/recollection/RecollectionScreen.h"
#include "screens/recollection/SlotNameDialog.h"

namespace orv {

using namespace recollection;

// --- Hover and dragging -----------------------------------------------------------------------

namespace {

// Cells are 120 by 12, four in a row from (25, 140): the point (270, 170) gives 2 + 4 * 2 = 10.
// The result is -1 outside the list.
int listCellAt(int x, int y) {
    if (x < 25 || x > 504 || y < 140 || y > 475) return -1;
    const int s = (x - 25) / 120 + 4 * ((y - 140) / 12);
    return s < ListCellCount ? s : -1;
}

int buttonAt(int x, int y) {
    // The first match wins, which matters where Clear (x 550 to 629) and Name (473 to 552) share
    // three columns: there Clear is found.
    for (const ButtonArea& b : Buttons)
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return b.number;
    return 0;
}

const ButtonArea* buttonArea(int number) {
    for (const ButtonArea& b : Buttons)
        if (b.number == number) return &b;
    return nullptr;
}

// Returns 0 for a place outside the list, an empty one and an entry the index cannot play, so the
// -1 of slotEntryAt may be passed straight in.
int slotEntryValue(Engine& e, int i) {
    if (i < 0 || i >= RecordSlotPlaylistLength) return 0;
    const int value = currentSlot(e).entries[size_t(i)];
    return e.recollection.index.isScene(value) ? value : 0;
}

void moveDragLabel(Engine& e, int x, int y) {
    RecollectionState& r = e.recollection;
    // The label exists on the visible area alone, so copying the same rectangle from ScreenBuffer
    // wipes it; this must come before the new position is stored.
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
    // Also opens the double click: a second press plays a scene while recollectionTick has not yet
    // counted this down to 0.
    r.ClickWindow = 5;
}

}  // namespace

// Hover highlights are painted on the visible area and never into ScreenBuffer, so showing
// ScreenBuffer or the panel again removes them. Hovered remembers the highlighted item, which
// keeps repeated moves over it from repainting, and recollectionClick later acts on it.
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
            // The background is copied first so the lit title lies exactly over the white one; the
            // 120 by 12 image cuts a long title at the cell's edge.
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
            // Panel coordinates: the panel is shown at (476, 41), so its (29, 29) is the screen's
            // (505, 70), where slotEntryX and slotEntryY start.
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
        // Tabs are 66 by 32, five in a row: the point (610, 500) gives 2 + 5 * 1 = 7. The current
        // slot's tab is passed over because it is lit already.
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
    // The field is zeroed before the copy so no letters of a longer old name remain. An empty name
    // is replaced by the default one when drawSlotPanel asks slotName.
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

// The order decides what a press means: tabs and strip take either button, then a second left
// press plays a scene, and what is left selects, drags or runs a button.
void recollectionClick(Engine& e, bool rightButton, int x, int y) {
    RecollectionState& r = e.recollection;
    // open stays true during a replay, so the mode is what keeps clicks in a scene from reaching
    // the screen.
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
        // With three labels the strip covers y 402 to 539; y 500 gives 98 / 46 = 2, so the result
        // stays below the label count.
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
    // The ranges of Hovered do not overlap: 203 is slot entry 3, 307 the name button, 402 tab 2.
    // List cells end at 150.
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
        // The label's point decides where in the list it lands; a label grabbed far to its
        // right can leave that point short of the list while the pointer is well inside
        // it, and the player then means the place under the pointer.
        int target = slotEntryAt(x - r.dragOffsetX + 50, y - r.dragOffsetY + 10);
        if (target < 0) target = slotEntryAt(x, y);
        const int from = r.Dragging >= HoverSlotEntry ? r.Dragging - HoverSlotEntry : -1;
        Playlist30 list{};
        RecordSlot& slot = currentSlot(e);
        std::copy(slot.entries.begin(), slot.entries.begin() + RecordSlotPlaylistLength, list.begin());
        // With target -1 a dragged slot entry is taken out of the slot, while a scene from the
        // list adds nothing.
        dropIntoSlot(list, from, r.dragEntry, target);
        std::copy(list.begin(), list.end(), slot.entries.begin());
    }
    r.Dragging = 0;
    // Runs after a plain click too, because the label still on the visible area has to go.
    drawSlotPanel(e);
    showAll(e);
}

void recollectionTick(Engine& e) {
    if (e.recollection.ClickWindow > 0) e.recollection.ClickWindow -= 1;
}

}  // namespace orv
