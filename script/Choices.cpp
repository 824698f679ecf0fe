// The choice list (`select`): collecting the option block, drawing the list in window
// or full-screen text mode, hovering and picking; and the input routing of every kind
// of choice.
//
// Index: option block - drawing - hover - picking - commands and input.
#include "script/Choices.h"

#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/FrameClock.h"
#include "graphics/PictureLoader.h"
#include "script/ClickMap.h"
#include "script/Expression.h"
#include "script/SelectionTree.h"
#include "sound/Channels.h"
#include "text/MessageWindow.h"

namespace orv {
namespace {

// Runs a choice on two prepared pictures: ScreenBuffer holds the list with no row lit, SpareBuffer
// the same list with every row lit. Hovering and blinking only copy rows from one or the other to
// the visible area. commandSelect collects the options, draws both pictures and then either takes
// a recorded pick or waits for the mouse. A pick ends in continueAtOption, which moves ScriptPos
// and clears SelectActive. SelectActive also routes input: 1 is the window list, 2 the full-screen
// list, 4 the click map and 6 the selection tree.
constexpr int RowLeft = 195;   // the band a window-mode row covers, x 195..604
constexpr int RowRight = 604;
constexpr int RowHeight = 40;
constexpr int BlinkPeriodMs = 100;

bool windowMode(const Engine& e) { return e.loop.SelectActive == 1; }

// --- Option block --------------------------------------------------------------------

const char* lineAt(const ScriptState& s, int32_t position) {
    return reinterpret_cast<const char*>(&s.ScriptBuffer[position]);
}

int32_t nextLine(const ScriptState& s, int32_t position) {
    while (position < s.ScriptSize && s.ScriptBuffer[position] != 0) ++position;
    return position + 1;
}

// The first line that begins with '}' ends the block, so option blocks can't nest. Without one the
// block runs to the end of the script.
int32_t blockEnd(const ScriptState& s, int32_t position) {
    while (position < s.ScriptSize && lineAt(s, position)[0] != '}') position = nextLine(s, position);
    return position < s.ScriptSize ? position : s.ScriptSize;
}

// Reads the option line at `position`; false when a condition or the length leaves it out.
bool readOption(Engine& e, int32_t position, std::string& caption, int32_t& target) {
    const char* line = lineAt(e.script, position) + 1;
    std::string text = line;
    size_t open = text.find('(');
    if (open != std::string::npos) {
        size_t close = text.find(')', open);
        if (!TestCondition(e, line + open)) return false;
        // The condition is cut out of the caption wherever it stands: (c)Stay and Stay(c) both
        // leave Stay.
        text = text.substr(0, open) + (close == std::string::npos ? "" : text.substr(close + 1));
    }
    // Normally a pick continues on the line after the option.
    target = nextLine(e.script, position);
    if (text.size() >= 2 && text[0] == '$' && text[1] >= '0' && text[1] <= '9') {
        // The rest of the line after the digit runs as a line of its own when picked.
        target = position + 1 + static_cast<int32_t>(std::strchr(line, '$') - line) + 2;
        text = e.script.StringVar[text[1] - '0'].substr(0, OptionTextLimit - 1);
    }
    if (static_cast<int>(text.size()) >= OptionTextLimit) return false;
    caption = text;
    return true;
}

void collectOptions(Engine& e) {
    ChoiceState& c = e.choices;
    ScriptState& s = e.script;
    int32_t end = blockEnd(s, s.ScriptPos);
    // Slot 0 keeps the end of the block for the case where no option is left.
    c.OptionTarget[0] = end;
    c.OptionCount = 0;
    for (int32_t p = s.ScriptPos; p < end && c.OptionCount < MaxOptions; p = nextLine(s, p)) {
        if (lineAt(s, p)[0] != '{') continue;
        std::string caption;
        int32_t target = 0;
        if (!readOption(e, p, caption, target)) continue;
        // Counted only once accepted, so the numbers have no gaps: if the second of three options
        // is left out, the third becomes option 2. The rest of the code, the pick record included,
        // uses these numbers and not line order.
        ++c.OptionCount;
        c.OptionText[c.OptionCount] = caption;
        c.OptionTarget[c.OptionCount] = target;
    }
}

// --- Drawing -------------------------------------------------------------------------

void showRect(Engine& e, const Image& source, int x, int y, int width, int height) {
    e.platform.copyToPictureArea(source.view(), {x, y, width, height}, x, y);
    e.pictureAreaChanged = true;
}

OptionBox rowBox(const Engine& e, int option) {
    const ChoiceState& c = e.choices;
    // The right and lower edges are exclusive, hence RowRight + 1. With ListTop 174, option 2
    // covers y 214 up to but not including 254.
    if (windowMode(e)) return {RowLeft, c.ListTop + RowHeight * (option - 1), RowRight + 1, c.ListTop + RowHeight * option};
    return c.OptionBoxes[option];
}

void showRow(Engine& e, int option, const Image& source) {
    OptionBox b = rowBox(e, option);
    showRect(e, source, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
}

// The captions sit on the plate centred by bytes; smaller fonts draw higher in the glyph
// cell, so they are lowered to stay on the plate's middle line.
int captionDrop(const Engine& e) {
    if (e.settings.FontSize < 21) return 2;
    return e.settings.FontSize == 21 ? 1 : 0;
}

void drawWindowList(Engine& e) {
    ChoiceState& c = e.choices;
    Image plate;
    bool havePlate = static_cast<bool>(loadPicture(e.archives, "sys_sw", plate));
    // Only half of the loaded picture's width counts as the plate. Without the picture the
    // captions are still drawn, centred on the width of the row band.
    c.PlateWidth = havePlate ? plate.width() / 2 : RowRight - RowLeft + 1;
    c.PlateX = (PictureWidth - c.PlateWidth) / 2;
    // Half a row up for each option keeps the list centred on y 234: three options start at 174
    // and end at 294.
    c.ListTop = 234 - 20 * c.OptionCount;
    for (int i = 0; i < c.OptionCount; ++i) {
        int y = c.ListTop + RowHeight * i;
        if (havePlate) {
            drawSideMasked(e.ScreenBuffer, c.PlateX, plate, y);
            drawSideMasked(e.SpareBuffer, c.PlateX, plate, y);
        }
        const std::string& caption = c.OptionText[i + 1];
        // Each byte counts as 12 pixels, so a two-byte character takes 24.
        int x0 = c.PlateX + (c.PlateWidth - 12 * static_cast<int>(caption.size())) / 2 - 14;
        drawTextLeft(e.glyphs, caption, x0, e.ScreenBuffer, 0, y + captionDrop(e));
        drawTextLeft(e.glyphs, caption, x0, e.SpareBuffer, 2, y + captionDrop(e));
    }
    showRect(e, e.ScreenBuffer, 0, c.ListTop, PictureWidth, RowHeight * c.OptionCount);
}

void drawFullScreenList(Engine& e) {
    ChoiceState& c = e.choices;
    for (int i = 1; i <= c.OptionCount; ++i) {
        int row = e.text.TextRow + i - 1;
        OptionBox& b = c.OptionBoxes[i];
        // Rows are 28 pixels apart but the boxes are 30 high, so neighbours share a strip: row 0
        // covers 32 to 62 and row 1 starts at 60. In optionAt the lower option number wins there.
        b = {32, 32 + 28 * row, 132 + 12 * static_cast<int>(c.OptionText[i].size()), 62 + 28 * row};
        drawTextLeft(e.glyphs, c.OptionText[i], b.x1, e.ScreenBuffer, 7, b.y1);
        drawTextLeft(e.glyphs, c.OptionText[i], b.x1, e.SpareBuffer, 4, b.y1);
        showRow(e, i, e.ScreenBuffer);
    }
}

// --- Hover ---------------------------------------------------------------------------

int optionAt(const Engine& e, int x, int y) {
    const ChoiceState& c = e.choices;
    if (windowMode(e)) {
        // The strict lower bound matters: at y equal to the list's bottom the division would give
        // one more than OptionCount.
        bool inside = x > RowLeft && x < RowRight && y > c.ListTop && y < c.ListTop + RowHeight * c.OptionCount;
        return inside ? (y - c.ListTop) / RowHeight + 1 : 0;
    }
    for (int i = 1; i <= c.OptionCount; ++i) {
        const OptionBox& b = c.OptionBoxes[i];
        if (x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2) return i;
    }
    return 0;
}

void hoverList(Engine& e, int x, int y) {
    ChoiceState& c = e.choices;
    int option = optionAt(e, x, y);
    // Moves within the same row draw nothing; a change redraws all rows, which also puts out the
    // one lit before.
    if (option == c.OptionHover) return;
    c.OptionHover = option;
    for (int i = 1; i <= c.OptionCount; ++i) showRow(e, i, i == option ? e.SpareBuffer : e.ScreenBuffer);
}

// --- Picking -------------------------------------------------------------------------

}  // namespace

void recordChoice(Engine& e, int option) {
    int32_t& count = e.vars.S[152];
    // Records only while S[151] is 1. S[152] is the number of picks stored, and once the record is
    // full further picks are dropped without stopping the game.
    if (e.vars.S[151] != 1 || count < 0 || count >= ChoiceRecordSize) return;
    e.choices.ChoiceRecord[static_cast<size_t>(count)] = static_cast<uint8_t>(option);
    ++count;
}

// OptionTarget must still hold the targets of the open choice. NeedLine makes the run fetch a line
// from the new ScriptPos.
void continueAtOption(Engine& e, int option) {
    e.vars.S[15] = 0;
    e.script.ScriptPos = e.choices.OptionTarget[option];
    e.vars.S[10] = 0;
    e.script.NeedLine = true;
    e.loop.SelectActive = 0;
}

namespace {

void blinkRow(Engine& e, int option, int times) {
    e.loop.BusyEffect = true;
    uint32_t deadline = e.platform.tickMs();
    for (int k = 0; k < times; ++k) {
        // Starts with the plain row, so an even number of times ends on the lit one.
        showRow(e, option, k % 2 == 0 ? e.ScreenBuffer : e.SpareBuffer);
        e.platform.refresh();
        // Deadlines are added up from the start instead of from each wait, so late frames don't
        // stretch the whole: 4 steps take about 400 ms, 14 about 1400.
        deadline += BlinkPeriodMs;
        waitUntil(e, deadline);
    }
    e.loop.BusyEffect = false;
}

// A replayed pick was recorded when it was first made; recording it again would
// double it in the record.
void pickOption(Engine& e, int option, bool replayed) {
    PlaySoundUnlessSkipping(e, "SSE01");
    if (!replayed) recordChoice(e, option);
    if (windowMode(e)) {
        // The blink has to come before the restore below, which wipes the plain rows out of
        // ScreenBuffer.
        blinkRow(e, option, replayed ? 14 : 4);
        e.ScreenBuffer.copyFrom(e.PreviousScreen, {0, 0, PictureWidth, PictureHeight}, 0, 0);
        showRect(e, e.ScreenBuffer, 0, 0, PictureWidth, PictureHeight);
        if (e.text.WindowShown) clearMessageWindow(e);
    } else {
        clearMessageWindow(e);
    }
    continueAtOption(e, option);
}

// Takes the next recorded pick during a replay; recording resumes after the last one.
bool replayPick(Engine& e) {
    Variables& v = e.vars;
    // S[151] at 2 means replaying, and S[153] is the next pick to take out of the S[152] stored.
    if (v.S[151] != 2 || v.S[153] < 0 || v.S[153] >= v.S[152] || v.S[153] >= ChoiceRecordSize) return false;
    int option = e.choices.ChoiceRecord[static_cast<size_t>(v.S[153])];
    v.S[153] += 1;
    // With 3 stored picks, taking the one at index 2 moves S[153] to 3 and turns recording on.
    // That happens before pickOption runs, so without its replayed flag this pick would be stored
    // again.
    if (v.S[153] >= v.S[152]) {
        v.S[151] = 1;
        v.S[152] = v.S[153];
    }
    // A recorded number that doesn't fit this list is used up all the same, and the list then
    // waits for the player.
    if (option < 1 || option > e.choices.OptionCount) return false;
    e.choices.OptionHover = option;
    pickOption(e, option, true);
    return true;
}

}  // namespace

// --- Commands and input --------------------------------------------------------------

void commandSelect(Engine& e) {
    PlaySoundUnlessSkipping(e, "SSE02");
    e.loop.BusyEffect = true;
    collectOptions(e);
    ChoiceState& c = e.choices;
    if (c.OptionCount == 0) {
        // Nothing can be picked, so the story goes on after the block.
        e.script.ScriptPos = c.OptionTarget[0];
        e.script.NeedLine = true;
        e.loop.BusyEffect = false;
        return;
    }
    // Set before any drawing, because windowMode reads it to choose the layout.
    e.loop.SelectActive = e.vars.S[150] != 0 ? 2 : 1;
    // Both copies must be taken before the list is drawn: PreviousScreen is what a window-mode
    // pick restores, and SpareBuffer needs the same background as ScreenBuffer for its lit rows.
    e.PreviousScreen.copyFrom(e.ScreenBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    e.SpareBuffer.copyFrom(e.ScreenBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    if (windowMode(e)) drawWindowList(e);
    else drawFullScreenList(e);
    if (windowMode(e) && replayPick(e)) {
        e.loop.BusyEffect = false;
        return;
    }
    // optionAt never returns -1, so the next call is sure to draw the rows, even with the pointer
    // outside the list.
    c.OptionHover = -1;
    hoverList(e, e.loop.LastMouseX, e.loop.LastMouseY);
    e.loop.BusyEffect = false;
}

void commandClickmap(Engine& e, const char* argument) { openClickMap(e, argument); }
void commandSeltree(Engine& e, const char* argument) { openSelectionTree(e, argument); }

void choiceClick(Engine& e, int x, int y) {
    logCall(e, "choiceClick");  // the input tests count the clicks that reach a choice
    if (e.loop.SelectActive == 4) return pickHotspot(e, x, y);
    if (e.loop.SelectActive == 6) return pickTreeLeaf(e);
    if (e.loop.SelectActive != 1 && e.loop.SelectActive != 2) return;
    // Brings the hover up to the click's own position first, so the pick doesn't depend on an
    // earlier mouse move. A click outside the rows gives 0 and picks nothing.
    hoverList(e, x, y);
    if (e.choices.OptionHover > 0) pickOption(e, e.choices.OptionHover, false);
}

void choiceRightClick(Engine& e, int x, int y) {
    // A right click on a selection tree does nothing.
    if (e.loop.SelectActive == 4) pickHotspot(e, x, y);
}

void choiceMouseMove(Engine& e, int x, int y) {
    if (e.loop.SelectActive == 1 || e.loop.SelectActive == 2) hoverList(e, x, y);
    else if (e.loop.SelectActive == 4) hoverClickMap(e, x, y);
    else if (e.loop.SelectActive == 6) hoverSelectionTree(e, x, y);
}

}  // namespace orv
