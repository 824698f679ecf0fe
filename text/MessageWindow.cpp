#include "text/MessageWindow.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"
#include "screens/Screens.h"
#include "text/Backlog.h"
#include "text/GlyphRenderer.h"

namespace orv {
namespace {

constexpr int LineStartForbidden[] = {
    0x8140, 0x8141, 0x8142, 0x8148, 0x8149, 0x815B, 0x8160, 0x816A, 0x8176, 0x8178, 0x8193,
    0x81F4, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC,
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8396,
};

constexpr int OpeningBracket = 0x8175;     // 「
constexpr int OpeningParenthesis = 0x8169; // （

bool fullScreenText(const Engine& e) { return e.vars.S[150] != 0; }

// Wraps before the character when the row is full; a line-start-forbidden character may
// still take the two columns past the row's end.
void wrapIfFull(Engine& e, int code, int rowEnd) {
    TextPage& page = e.text;
    if (page.TextColumn >= rowEnd && !(isLineStartForbidden(code) && page.TextColumn <= rowEnd + 1)) {
        page.TextColumn = 0;
        page.TextRow += 1;
        newBacklogLine(e);
    }
}

// Draws a character at its cell and shows the cell at once.
void drawCharacterCell(Engine& e, const uint8_t* bytes, int row, int column) {
    bool fullScreen = fullScreenText(e);
    int x = fullScreen ? 32 + 12 * column : 50 + 12 * column;
    int y = fullScreen ? 32 + 28 * row : 457 + 29 * row;
    if (y + GlyphCellHeight > PictureHeight) return;  // rows past the page are not drawn
    uint8_t character[3] = {bytes[0], static_cast<uint8_t>(bytes[0] >= 0x80 ? bytes[1] : 0), 0};
    setTextColour(e.glyphs, 0);
    prepareGlyph(e.glyphs, character);
    drawGlyphAndShow(e.glyphs, e.ScreenBuffer, e.platform, x, y);
    e.pictureAreaChanged = true;
}

// Wipes the text of the window from the screen: the scene shows again beneath it.
void wipeWindowText(Engine& e) {
    constexpr int top = 450, height = 144;
    e.ScreenBuffer.copyFrom(e.SceneBuffer, {0, top, PictureWidth, height}, 0, top);
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {0, top, PictureWidth, height}, 0, top);
    e.pictureAreaChanged = true;
}

}  // namespace

bool isLineStartForbidden(int code) {
    return std::find(std::begin(LineStartForbidden), std::end(LineStartForbidden), code) !=
           std::end(LineStartForbidden);
}

void putCharacter(Engine& e, const uint8_t* bytes, int length) {
    TextPage& page = e.text;
    if (!page.WindowShown) clearMessageWindow(e);
    int code = length == 2 ? bytes[0] * 256 + bytes[1] : bytes[0];
    if (!fullScreenText(e)) {
        if (page.TextColumn == 0 && page.TextRow == 0 && !page.SpeakerLineFlag) page.TextRow = 1;
        wrapIfFull(e, code, 56);
        if (code != OpeningBracket && code != OpeningParenthesis && page.TextColumn == 0 && page.TextRow != 0)
            page.TextColumn = 2;
    } else {
        wrapIfFull(e, code, 50);
    }
    // Typing past the rows the page can hold draws and stores nothing; the script goes on.
    if (page.TextRow >= 0 && page.TextRow < TextGridRows && page.TextColumn >= 0 &&
        page.TextColumn + length <= TextGridColumns) {
        auto& row = page.characters[page.TextRow];
        row[page.TextColumn] = bytes[0];
        if (page.TextColumn + 1 < TextGridColumns) row[page.TextColumn + 1] = length == 2 ? bytes[1] : 0;
        page.PageEmpty = false;
        drawCharacterCell(e, bytes, page.TextRow, page.TextColumn);
    }
    page.PageCharCount += 1;
    page.TextColumn += (page.LargeText && !fullScreenText(e)) ? 3 : length;
}

void resetTextPage(Engine& e) {
    TextPage& page = e.text;
    page.TextColumn = 0;
    page.TextRow = 0;
    for (auto& row : page.characters) row.fill(0);
    for (auto& row : page.attributes) row.fill(0);
    page.PageEmpty = true;
    page.LargeText = false;
    page.TextColourIndex = 0;
    page.PageCharCount = 0;
}

void clearMessageWindow(Engine& e) {
    resetTextPage(e);
    e.text.WindowShown = true;
    if (!fullScreenText(e)) {
        wipeWindowText(e);
        e.script.SpeakerName.clear();
    }
}

void setSpeakerRow(Engine& e, std::string_view name) {
    auto& row = e.text.characters[0];
    row.fill(0);
    size_t length = std::min<size_t>(name.size(), 99);
    std::memcpy(row.data(), name.data(), length);
    e.script.SpeakerName = std::string(name.substr(0, length));
    drawNamePlate(e.glyphs, e.ScreenBuffer, e.platform, e.script.SpeakerName, 0);
    e.pictureAreaChanged = true;
}

void refreshTextLayout(Engine&) {}
void drawRuby(Engine&, std::string_view, int, int) {}
void eraseClickIcon(Engine&) {}
void animateClickIcon(Engine&) {}

void commandWinOpen(Engine& e) {
    if (e.text.WindowShown) return;
    e.text.WindowShown = true;
}

void commandWinClose(Engine& e) {
    TextPage& page = e.text;
    if (fullScreenText(e) || !page.WindowShown) return;
    page.TextColumn = 0;
    page.TextRow = 0;
    page.LargeText = false;
    page.TextColourIndex = 0;
    page.WindowShown = false;
    page.PageEmpty = true;
}

void commandTwSet(Engine& e, int32_t shown) {
    resetTextPage(e);
    e.text.WindowShown = shown != 0;
}

void commandMode(Engine& e, int32_t mode) {
    if (mode == e.vars.S[150]) return;
    resetTextPage(e);
    e.vars.S[150] = e.vars.S[150] != 0 ? 0 : 1;
    logCall(e, "mode", std::to_string(mode));
}

void commandMark(Engine& e, int32_t number) {
    if (number < 0 || number > 80000) return;
    TextPage& page = e.text;
    uint8_t& byte = page.ReadMarks[number >> 3];
    uint8_t bit = static_cast<uint8_t>(1u << (number & 7));
    if (byte & bit) {
        page.TextRead = true;
        return;
    }
    byte |= bit;
    if (!e.settings.Seen) return;
    // Unread text: skipping stops here so that the player reads it.
    page.TextRead = false;
    e.loop.Skipping = false;
    e.vars.S[60] = 0;
    redrawQuickButtons(e);
}

}  // namespace orv
