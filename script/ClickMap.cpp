// Click maps: hotspots read from the definition script "map", lit from the parts sheet
// while the pointer is on them.
#include "script/ClickMap.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "script/Expression.h"
#include "script/Script.h"
#include "sound/Channels.h"

namespace orv {
namespace {

constexpr int LabelHeight = 24;

// Gives the text at a byte position as a C string, which works because every line ends in a zero
// byte. The position must lie inside the buffer.
const char* auxLine(const ScriptState& s, int32_t position) {
    return reinterpret_cast<const char*>(&s.AuxScriptBuffer[position]);
}

// The result is the byte after the line's closing zero. For the last line that is at or past
// AuxScriptSize, so readMap compares it with the size before reading there.
int32_t nextAuxLine(const ScriptState& s, int32_t position) {
    while (position < s.AuxScriptSize && s.AuxScriptBuffer[position] != 0) ++position;
    return position + 1;
}

// The line after the first ':' (anywhere in a line) followed by the name, compared over
// the name's length without regard to case; -1 when the definition has none.
int32_t findMap(const ScriptState& s, std::string_view name) {
    // The bound keeps the last byte compared, p + name.size(), inside the buffer. With a
    // six-letter name and 100 bytes, p stops at 93 and byte 99 is the last one read.
    for (int32_t p = 0; p + static_cast<int32_t>(name.size()) < s.AuxScriptSize; ++p) {
        if (s.AuxScriptBuffer[p] != ':') continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::toupper(s.AuxScriptBuffer[p + 1 + i]) == std::toupper(static_cast<unsigned char>(name[i]));
        if (same) return nextAuxLine(s, p);
    }
    return -1;
}

// A leading '*' or '#' says how the hotspot lights up and is no part of the text, so it is dropped
// before measuring.
std::string visibleCaption(const std::string& caption) {
    return !caption.empty() && (caption[0] == '*' || caption[0] == '#') ? caption.substr(1) : caption;
}

// Centres the label strip in the hotspot's box, allowing 32 pixels beyond the text width. For a
// box from 100,50 to 300,90 and a text 88 wide, the width is 120, so the strip runs from x 140 to
// 260 at y 58. It depends on the caption and the box, so it must be called again when either
// changes.
void placeLabel(Engine& e, int option) {
    ChoiceState& c = e.choices;
    TextStyle style;
    if (!e.settings.FontName.empty()) style.faceNameUtf8 = sjisToUtf8(e.settings.FontName);
    style.pixelHeight = 16;
    const OptionBox& b = c.OptionBoxes[option];
    int width = measureText(style, sjisToUtf8(visibleCaption(c.OptionText[option]))) + 32;
    int x1 = b.x1 + (b.x2 - b.x1 - width) / 2;
    c.MapLabel[option] = {x1, x1 + width, b.y1 + (b.y2 - b.y1 - LabelHeight) / 2};
}

// One hotspot line: caption, x1, y1, x2, y2, and for a '#' caption sx1, sy1, sx2, sy2
// with an optional dx, dy.
void readHotspot(Engine& e, const char* line, int option) {
    ChoiceState& c = e.choices;
    const char* comma = std::strchr(line, ',');
    size_t length = comma ? static_cast<size_t>(comma - line) : std::strlen(line);
    c.OptionText[option] = std::string(line, std::min<size_t>(length, OptionTextLimit - 1));
    // The numbers are taken from this line only: a '#' hotspot without dx, dy must not
    // borrow them from the next hotspot's line.
    int values[10] = {};
    int count = 0;
    // Goes from comma to comma; an empty field reads as 0 and missing ones stay 0. A line with a
    // caption alone therefore gets an empty box, which hotspotAt cannot hit.
    for (const char* p = comma; p && *p == ',' && count < 10; p = std::strchr(p + 1, ','))
        values[count++] = std::atoi(p + 1);
    OptionBox& b = c.OptionBoxes[option];
    // The corners may come in either order, but the hit test and the copies need the smaller one
    // first: 300,200,100,50 becomes 100,50 to 300,200.
    b = {std::min(values[0], values[2]), std::min(values[1], values[3]), std::max(values[0], values[2]),
         std::max(values[1], values[3])};
    auto& alt = c.MapAlt[option];
    // Without its own dx, dy the second rectangle is shown at the place it has on the sheet.
    alt = {values[4], values[5], values[6], values[7], values[4], values[5]};
    if (c.OptionText[option][0] == '#' && count >= 10) {
        alt.dx = values[8];
        alt.dy = values[9];
    }
    c.OptionEnabled[option] = true;
    // A provisional target: readOptionBlock sets them all again once it has found the end of the
    // option block.
    c.OptionTarget[option] = c.OptionTarget[0];
    placeLabel(e, option);
}

bool readMap(Engine& e, std::string_view name) {
    ScriptState& s = e.script;
    if (!LoadScript(e, "map", 2)) return false;
    int32_t p = findMap(s, name);
    if (p < 0 || p >= s.AuxScriptSize) return false;
    int count = std::clamp(std::atoi(auxLine(s, p)), 0, MaxOptions);
    e.choices.OptionCount = 0;
    for (int i = 1; i <= count; ++i) {
        p = nextAuxLine(s, p);
        if (p >= s.AuxScriptSize) break;
        readHotspot(e, auxLine(s, p), i);
        // Raised line by line, so that a definition that ends early leaves a count covering just
        // the hotspots really read.
        e.choices.OptionCount = i;
    }
    return true;
}

const char* mainLine(const ScriptState& s, int32_t position) {
    return reinterpret_cast<const char*>(&s.ScriptBuffer[position]);
}

int32_t nextMainLine(const ScriptState& s, int32_t position) {
    while (position < s.ScriptSize && s.ScriptBuffer[position] != 0) ++position;
    return position + 1;
}

// Option i of the block belongs to hotspot i: a false condition disables it, a caption
// replaces the map's own.
void readOptionBlock(Engine& e) {
    ScriptState& s = e.script;
    ChoiceState& c = e.choices;
    int32_t end = s.ScriptPos;
    while (end < s.ScriptSize && mainLine(s, end)[0] != '}') end = nextMainLine(s, end);
    // Slot 0 holds the position of the closing '}' line, or the script's end without one. Hotspots
    // that have no '{' line of their own continue there.
    c.OptionTarget[0] = std::min(end, s.ScriptSize);
    for (int i = 1; i <= c.OptionCount; ++i) c.OptionTarget[i] = c.OptionTarget[0];
    int option = 0;
    for (int32_t p = s.ScriptPos; p < end && option < c.OptionCount; p = nextMainLine(s, p)) {
        if (mainLine(s, p)[0] != '{') continue;
        ++option;
        std::string caption = mainLine(s, p) + 1;
        size_t open = caption.find('(');
        // The condition is cut out of the caption: "{Door(c)way" tests from "(c)" on and leaves
        // "Doorway". Without a ')' everything from the '(' is dropped.
        if (open != std::string::npos) {
            if (!TestCondition(e, mainLine(s, p) + 1 + open)) c.OptionEnabled[option] = false;
            size_t close = caption.find(')', open);
            caption = caption.substr(0, open) + (close == std::string::npos ? "" : caption.substr(close + 1));
        }
        // An empty or overlong caption keeps the one from the map, including its '*' or '#' mark.
        if (!caption.empty() && static_cast<int>(caption.size()) < OptionTextLimit) c.OptionText[option] = caption;
        placeLabel(e, option);
        // Picking the option continues on the line after its '{' line.
        c.OptionTarget[option] = nextMainLine(s, p);
    }
}

// Draws to the picture area and leaves the screen buffer alone. That is why the buffer still holds
// the unlit picture when a highlight has to be taken off.
void showFrom(Engine& e, const Image& source, int x1, int y1, int x2, int y2, int dx, int dy) {
    e.platform.copyToPictureArea(source.view(), {x1, y1, x2 - x1, y2 - y1}, dx, dy);
    e.pictureAreaChanged = true;
}

void restoreHotspot(Engine& e, int option) {
    const ChoiceState& c = e.choices;
    const OptionBox& b = c.OptionBoxes[option];
    char mark = c.OptionText[option].empty() ? 0 : c.OptionText[option][0];
    if (mark == '*' || mark == '#') showFrom(e, e.ScreenBuffer, b.x1, b.y1, b.x2, b.y2, b.x1, b.y1);
    if (mark == '#') {
        // Both lit rectangles go, so no part of the highlight stays behind.
        const auto& a = c.MapAlt[option];
        showFrom(e, e.ScreenBuffer, a.dx, a.dy, a.dx + a.sx2 - a.sx1, a.dy + a.sy2 - a.sy1, a.dx, a.dy);
    }
    if (mark != '*' && mark != '#') {
        const auto& label = c.MapLabel[option];
        showFrom(e, e.ScreenBuffer, label.x1, label.y, label.x2, label.y + LabelHeight, label.x1, label.y);
    }
}

// For '*' and '#' the box is copied from the same coordinates of the parts sheet. A '#' also
// copies a second rectangle elsewhere: 400,0 to 500,40 with dx, dy of 20,300 covers 20,300 to
// 120,340, the area restoreHotspot puts back.
void lightHotspot(Engine& e, int option) {
    const ChoiceState& c = e.choices;
    const OptionBox& b = c.OptionBoxes[option];
    char mark = c.OptionText[option].empty() ? 0 : c.OptionText[option][0];
    const Image& sheet = e.scene.PartsSheet;
    if (mark == '*' || mark == '#') showFrom(e, sheet, b.x1, b.y1, b.x2, b.y2, b.x1, b.y1);
    if (mark == '#') {
        const auto& a = c.MapAlt[option];
        showFrom(e, sheet, a.sx1, a.sy1, a.sx2, a.sy2, a.dx, a.dy);
    }
}

bool anyHotspotEnabled(const ChoiceState& c) {
    for (int i = 1; i <= c.OptionCount; ++i)
        if (c.OptionEnabled[i]) return true;
    return false;
}

// The box's edges do not count as inside. Where boxes overlap the lowest enabled number wins, and
// a disabled hotspot does not hide one beneath it. 0 means none, as options count from 1.
int hotspotAt(const Engine& e, int x, int y) {
    const ChoiceState& c = e.choices;
    for (int i = 1; i <= c.OptionCount; ++i) {
        const OptionBox& b = c.OptionBoxes[i];
        if (c.OptionEnabled[i] && x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2) return i;
    }
    return 0;
}

}  // namespace

void openClickMap(Engine& e, const char* name) {
    std::string mapName = name ? name : "";
    while (!mapName.empty() && mapName.back() == ' ') mapName.pop_back();
    if (!readMap(e, mapName)) {
        // Nothing to pick on: the stepper passes over the option block.
        scriptWarning(e, "missing click map '" + mapName + "'");
        return;
    }
    // Must follow readMap, since it pairs the block's options with the hotspots counted there.
    readOptionBlock(e);
    if (!anyHotspotEnabled(e.choices)) {
        // A map with nothing to pick would hold the script for good.
        scriptWarning(e, "click map '" + mapName + "' has no hotspot to pick");
        return;
    }
    // Cleared first, or the hover below could try to restore a hotspot of an earlier map. The
    // hover then lights the hotspot under a pointer that is already resting on it.
    e.choices.OptionHover = 0;
    e.loop.SelectActive = 4;
    hoverClickMap(e, e.loop.LastMouseX, e.loop.LastMouseY);
}

void hoverClickMap(Engine& e, int x, int y) {
    ChoiceState& c = e.choices;
    int option = hotspotAt(e, x, y);
    if (option == c.OptionHover) return;
    // The old highlight goes before the new one is drawn; the other way round, overlapping boxes
    // would lose part of the new one.
    if (c.OptionHover > 0) restoreHotspot(e, c.OptionHover);
    c.OptionHover = option;
    if (option > 0) lightHotspot(e, option);
    else showFrom(e, e.ScreenBuffer, 0, 0, PictureWidth, PictureHeight, 0, 0);
}

void pickHotspot(Engine& e, int x, int y) {
    // Brings the hover up to date with the click position, so that a click without a move before
    // it picks what lies under it.
    hoverClickMap(e, x, y);
    int option = e.choices.OptionHover;
    if (option <= 0) return;
    PlaySoundUnlessSkipping(e, "SSE01");
    recordChoice(e, option);
    const OptionBox& b = e.choices.OptionBoxes[option];
    // With S[15] set, just the picked box is renewed from the work buffer. Otherwise the whole
    // picture is shown again without the highlight, after updateScreen unless S[150] is set.
    if (e.vars.S[15] != 0) {
        Rect box{b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1};
        e.ScreenBuffer.copyFrom(e.WorkBuffer, box, b.x1, b.y1);
        showFrom(e, e.ScreenBuffer, b.x1, b.y1, b.x2, b.y2, b.x1, b.y1);
    } else {
        if (e.vars.S[150] == 0) updateScreen(e);
        showFrom(e, e.ScreenBuffer, 0, 0, PictureWidth, PictureHeight, 0, 0);
    }
    continueAtOption(e, option);
}

}  // namespace orv
