#include "text/MessageWindow.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "graphics/Transitions.h"
#include "graphics/WindowLayerHooks.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "text/Backlog.h"
#include "text/GlyphRenderer.h"
#include "text/WindowImage.h"

namespace orv {
namespace {

constexpr int LineStartForbidden[] = {
    0x8140, 0x8141, 0x8142, 0x8148, 0x8149, 0x815B, 0x8160, 0x816A, 0x8176, 0x8178, 0x8193,
    0x81F4, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC,
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8396,
};

constexpr int RubyPixelHeight = 9;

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

// The cell of a character: where its glyph's top-left corner goes.
struct Cell {
    int x;
    int y;
};
Cell cellOf(const Engine& e, int row, int column) {
    if (fullScreenText(e)) return {32 + 12 * column, 32 + 28 * row};
    return {50 + 12 * column, 457 + 29 * row};
}

// Draws a character at its cell and shows the cell at once.
void drawCharacterCell(Engine& e, const uint8_t* bytes, int row, int column) {
    const Cell cell = cellOf(e, row, column);
    if (cell.y + GlyphCellHeight > PictureHeight) return;  // rows past the page are not drawn
    uint8_t character[3] = {bytes[0], static_cast<uint8_t>(bytes[0] >= 0x80 ? bytes[1] : 0), 0};
    setTextColour(e.glyphs, 0);
    prepareGlyph(e.glyphs, character);
    drawGlyphAndShow(e.glyphs, e.ScreenBuffer, e.platform, cell.x, cell.y);
    e.pictureAreaChanged = true;
}

// Draws the characters of one row as stored, each in the colour of its first byte's
// attribute; `colour` carries the colour in use from row to row.
void redrawRow(Engine& e, int row, int rowBytes, int& colour) {
    const auto& characters = e.text.characters[row];
    const auto& attributes = e.text.attributes[row];
    for (int column = 0; column < rowBytes;) {
        const uint8_t first = characters[column];
        const int length = first >= 0x80 && column + 1 < TextGridColumns ? 2 : 1;
        if (first != 0) {
            if (attributes[column] != colour) {
                colour = attributes[column];
                setTextColour(e.glyphs, colour);
            }
            uint8_t character[3] = {first, uint8_t(length == 2 ? characters[column + 1] : 0), 0};
            prepareGlyph(e.glyphs, character);
            const Cell cell = cellOf(e, row, column);
            drawGlyphAndShow(e.glyphs, e.ScreenBuffer, e.platform, cell.x, cell.y);
        }
        column += length;
    }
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
    TextPage& page = e.text;
    if (fullScreenText(e)) {
        if (page.WindowShown) {
            e.ScreenBuffer = e.TextModeBuffer;
            drawQuickButtonBar(e);
            drawWindowLayer(e);
        } else {
            // The page comes up over the darkened scene with a short cross-fade.
            e.PreviousScreen = e.ScreenBuffer;
            e.ScreenBuffer = e.TextModeBuffer;
            drawQuickButtonBar(e);
            if (!e.loop.Skipping) crossfade(e, 1);
            page.WindowShown = true;
        }
        showImage(e, e.ScreenBuffer);
    } else {
        if (!page.WindowShown) {
            page.WindowShown = true;
            drawWindowLayer(e);
            showImage(e, e.ScreenBuffer);
        }
        // The window image has no text on it: putting it back wipes the old page and name.
        putWindowImage(e, true);
        e.script.SpeakerName.clear();
    }
    e.scene.CurrentOverlayName.clear();
}

void redrawTextPage(Engine& e) {
    if (e.text.PageEmpty) return;
    int colour = 0;
    if (fullScreenText(e)) {
        for (int row = 0; row < 16; ++row) redrawRow(e, row, 52, colour);
    } else {
        const auto& nameRow = e.text.characters[0];
        const char* name = reinterpret_cast<const char*>(nameRow.data());
        drawNamePlate(e.glyphs, e.ScreenBuffer, e.platform, std::string_view(name, strnlen(name, TextGridColumns)), 0);
        for (int row = 1; row <= 4; ++row) redrawRow(e, row, 58, colour);
    }
    if (colour != 0) setTextColour(e.glyphs, 0);
    e.pictureAreaChanged = true;
}

void setSpeakerRow(Engine& e, std::string_view name) {
    auto& row = e.text.characters[0];
    row.fill(0);
    size_t length = std::min<size_t>(name.size(), 99);
    std::memcpy(row.data(), name.data(), length);
    e.script.SpeakerName = std::string(name.substr(0, length));
    // A second speaker on the same page takes the plate over: the name before goes, or
    // the two would stand printed over each other.
    constexpr Rect Plate{70, 452, 160, 32};
    e.ScreenBuffer.copyFrom(windowState(e).WindowImage, {Plate.x, Plate.y - WindowTop, Plate.width, Plate.height},
                            Plate.x, Plate.y);
    drawNamePlate(e.glyphs, e.ScreenBuffer, e.platform, e.script.SpeakerName, 0);
    e.pictureAreaChanged = true;
}

void refreshTextLayout(Engine&) {}

void drawRuby(Engine& e, std::string_view text, int x, int y) {
    TextStyle style;
    if (!e.settings.FontName.empty()) style.faceNameUtf8 = sjisToUtf8(e.settings.FontName);
    style.pixelHeight = RubyPixelHeight;
    const std::string utf8 = sjisToUtf8(text);
    drawText(e.ScreenBuffer, x, y, style, 0xFFFFFF, utf8);
    // The strokes may reach a little past the measured advance and below the em.
    const int width = measureText(style, utf8) + 2;
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {x, y, width, RubyPixelHeight * 2}, x, y);
    e.pictureAreaChanged = true;
}

}  // namespace orv
