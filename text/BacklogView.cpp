// The backlog list: the last lines typed, over the darkened scene, with a scroll bar and
// replay strips for the voices.
//
// Index of this file:
//   - layout
//   - opening and closing
//   - drawing
//   - scrolling and the mouse
#include "text/BacklogView.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/Blend.h"
#include "graphics/Composition.h"
#include "graphics/PictureLoader.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "screens/Screens.h"
#include "sound/Channels.h"
#include "text/Backlog.h"

namespace orv {
namespace {

// --- Layout ------------------------------------------------------------------------------

constexpr int BackdropLevel = 40;
constexpr int RowLeft = 80;
constexpr int RowTop = 10;
constexpr int RowPitch = 19;
constexpr int TextPixelHeight = 18;
constexpr int BarLeft = 680;
constexpr int BarTop = 10;
constexpr int BarColumnWidth = 32;  // the bar picture: normal, lit, pressed, mask
constexpr int BarPictureWidth = 4 * BarColumnWidth;
constexpr int UpArrowHeight = 52;
constexpr int DownArrowSourceTop = 522;
constexpr int DownArrowTop = 532;
constexpr int DownArrowHeight = 46;
constexpr int TrackTop = 62;
constexpr int TrackLength = 448;  // the cursor's travel, newest at the bottom
constexpr int CursorLeft = 684;
constexpr int CursorBottom = 510;
constexpr int StripWidth = 256;
constexpr int StripHeight = 19;
constexpr uint8_t VoiceMarker = 0x40;

int rowTop(int row) { return RowTop + RowPitch * row; }

bool overUpArrow(int x, int y) { return x > 680 && x < 712 && y > 9 && y < 62; }
bool overDownArrow(int x, int y) { return x > 680 && x < 712 && y > 531 && y < 578; }
bool overTrack(int x, int y) { return x > 680 && x < 712 && y > 61 && y < 528; }

// The largest scroll offset; negative while the log holds fewer lines than the view.
int32_t maxOffset(const Engine& e) { return e.backlog.BacklogCount - BacklogVisibleRows; }

// The offset a point of the bar track stands for: the top of the track is the oldest
// lines, 448 pixels further down the newest.
int32_t offsetAtTrack(const Engine& e, int y) {
    const int along = std::min(std::max(y - TrackTop, 0), TrackLength);
    return (TrackLength - along) * maxOffset(e) / TrackLength;
}

std::string_view lineAt(const Engine& e, int index) {
    const char* start = reinterpret_cast<const char*>(&e.backlog.BacklogLines[size_t(index) * BacklogLineBytes]);
    return {start, strnlen(start, BacklogLineBytes)};
}

// Copies a piece of the bar picture straight onto the visible area and shows it.
void showBarPiece(Engine& e, int sourceX, int sourceY, int height, int destY) {
    const Image& bar = e.backlogView.bar;
    if (bar.empty()) return;
    e.platform.copyToPictureArea(bar.view(), {sourceX, sourceY, BarColumnWidth, height}, BarLeft, destY);
    e.platform.refresh();
}

// --- Opening and closing -----------------------------------------------------------------

// A system picture the game may lack: missing or undecodable leaves it empty.
void loadViewPicture(Engine& e, std::string_view name, Image& target) {
    if (!loadPicture(e.archives, name, target)) target = Image();
}

// The bar's first column through its fourth (a per-byte mask) onto the backdrop.
void blendBar(BacklogViewState& view) {
    const Image& bar = view.bar;
    if (bar.width() < BarPictureWidth) return;
    constexpr int groups = BarColumnWidth * 3 / 8;
    const int rows = std::min(bar.height(), view.backdrop.height() - BarTop);
    for (int r = 0; r < rows; ++r) {
        uint8_t* target = view.backdrop.row(BarTop + r) + BarLeft * 3;
        const uint8_t* picture = bar.row(r);
        const uint8_t* mask = bar.row(r) + 3 * BarColumnWidth * 3;
        maskBlendRow(target, picture, groups, mask, target);
    }
}

}  // namespace

void openBacklog(Engine& e) {
    if (e.vars.S[28] == 0 || e.loop.BacklogOpen) return;
    BacklogViewState& view = e.backlogView;
    PlaySoundUnlessSkipping(e, "SSE09");
    e.WorkBuffer.copyFrom(e.ScreenBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    view.backdrop.resize(e.SceneBuffer.width(), e.SceneBuffer.height());
    scaleImage(e.SceneBuffer, view.backdrop, BackdropLevel);
    loadViewPicture(e, "sys_bl_bar", view.bar);
    loadViewPicture(e, "sys_bl_cur", view.cursor);
    loadViewPicture(e, "sys_blVR", view.replay);
    loadViewPicture(e, "sys_blVR2", view.replayLit);
    blendBar(view);
    view.ScrollOffset = 0;
    // Nothing is lit on a fresh opening: a row lit when the list last closed must light
    // again when the pointer comes back to it.
    view.ArrowHover = 0;
    view.HoverRow = 0;
    view.LastDragOffset = 0;
    drawBacklog(e);
    e.loop.BacklogOpen = true;
    setOverlayActive(e, true);
    view.PressState = 0;
}

void closeBacklog(Engine& e) {
    if (!e.loop.BacklogOpen) return;
    BacklogViewState& view = e.backlogView;
    e.ScreenBuffer.copyFrom(e.WorkBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    showImage(e, e.ScreenBuffer);
    for (Image* image : {&view.backdrop, &view.bar, &view.cursor, &view.replay, &view.replayLit}) *image = Image();
    e.loop.BacklogOpen = false;
    setOverlayActive(e, false);
    e.vars.S[65] = 0;
    redrawQuickButtons(e);
}

// --- Drawing -----------------------------------------------------------------------------

void drawBacklog(Engine& e) {
    BacklogViewState& view = e.backlogView;
    const Backlog& log = e.backlog;
    if (view.backdrop.empty()) return;  // the list is not open
    e.ScreenBuffer.copyFrom(view.backdrop, {0, 0, view.backdrop.width(), view.backdrop.height()}, 0, 0);
    TextStyle style;
    if (!e.settings.FontName.empty()) style.faceNameUtf8 = sjisToUtf8(e.settings.FontName);
    style.pixelHeight = TextPixelHeight;
    const int first = std::max(log.BacklogCount - view.ScrollOffset - BacklogVisibleRows, 0);
    for (int i = 0; i < BacklogVisibleRows; ++i) {
        std::string& voice = view.RowVoices[i];
        voice.clear();
        if (first + i >= log.BacklogCount) continue;  // rows past the last line replay nothing
        std::string_view line = lineAt(e, first + i);
        if (line.empty() || uint8_t(line[0]) != VoiceMarker) {
            drawText(e.ScreenBuffer, RowLeft, rowTop(i), style, 0xFFFFFF, sjisToUtf8(line));
        } else if (i > 0) {
            // A voice line in the top row stays blank and replays nothing; one scroll
            // step back brings it into reach.
            voice = std::string(line.substr(1));
            if (!view.replay.empty()) drawStackedMasked(e.ScreenBuffer, RowLeft, view.replay, rowTop(i));
        }
    }
    if (log.BacklogCount >= BacklogVisibleRows + 1 && !view.cursor.empty()) {
        const int y = CursorBottom - view.ScrollOffset * TrackLength / (log.BacklogCount - BacklogVisibleRows);
        drawStackedMasked(e.ScreenBuffer, CursorLeft, view.cursor, y);
    }
    showImage(e, e.ScreenBuffer);
}

// --- Scrolling and the mouse -------------------------------------------------------------

void backlogWheel(Engine& e, int delta) {
    if (!e.loop.BacklogOpen) return;
    int32_t& offset = e.backlogView.ScrollOffset;
    if (delta <= 0) offset = std::max(offset - 4, 0);
    else offset = std::min(offset + 4, maxOffset(e));
    drawBacklog(e);
}

void backlogMouseDown(Engine& e, bool rightButton, int x, int y) {
    if (!e.loop.BacklogOpen) return;
    if (rightButton) return closeBacklog(e);
    BacklogViewState& view = e.backlogView;
    if (overUpArrow(x, y)) {
        showBarPiece(e, 2 * BarColumnWidth, 0, UpArrowHeight, BarTop);
        e.platform.sleepMs(50);
        view.ScrollOffset = std::min(view.ScrollOffset + 2, maxOffset(e));
        drawBacklog(e);
        view.PressState = 1;
    } else if (overDownArrow(x, y)) {
        showBarPiece(e, 2 * BarColumnWidth, DownArrowSourceTop, DownArrowHeight, DownArrowTop);
        e.platform.sleepMs(50);
        view.ScrollOffset = std::max(view.ScrollOffset - 2, 0);
        drawBacklog(e);
        view.PressState = 2;
    } else if (overTrack(x, y)) {
        view.PressState = 3;
        view.ScrollOffset = offsetAtTrack(e, y);
        view.LastDragOffset = view.ScrollOffset;
        drawBacklog(e);
    } else if (x >= RowLeft && x < 360 && y >= RowTop && y <= 560) {
        const std::string& voice = view.RowVoices[(y - RowTop) / RowPitch];
        if (!voice.empty()) PlaySoundUnlessSkipping(e, voice);
    }
}

void backlogMouseUp(Engine& e) {
    if (e.loop.BacklogOpen) e.backlogView.PressState = 0;
}

namespace {

void hoverArrows(Engine& e, int x, int y) {
    BacklogViewState& view = e.backlogView;
    if (x > 680 && x <= 711 && y >= 10 && y <= 61) {
        showBarPiece(e, BarColumnWidth, 0, UpArrowHeight, BarTop);
        view.ArrowHover = 1;
    } else if (overDownArrow(x, y)) {
        showBarPiece(e, BarColumnWidth, DownArrowSourceTop, DownArrowHeight, DownArrowTop);
        view.ArrowHover = 2;
    } else if (view.ArrowHover != 0) {
        drawBacklog(e);
        view.ArrowHover = 0;
    }
}

// Row 0 never carries a voice, so HoverRow 0 doubles as "no row lit".
void hoverRows(Engine& e, int x, int y) {
    BacklogViewState& view = e.backlogView;
    if (!(x >= RowLeft && x < 336 && y > 9 && y <= 560)) {
        if (view.HoverRow != 0) {
            drawBacklog(e);
            view.HoverRow = 0;
        }
        return;
    }
    const int row = (y - RowTop) / RowPitch;
    if (row == view.HoverRow) return;
    drawBacklog(e);
    if (!view.RowVoices[row].empty() && !view.replayLit.empty()) {
        drawStackedMasked(e.ScreenBuffer, RowLeft, view.replayLit, rowTop(row));
        e.platform.copyToPictureArea(e.ScreenBuffer.view(), {RowLeft, rowTop(row), StripWidth, StripHeight}, RowLeft,
                                     rowTop(row));
        e.platform.refresh();
    }
    view.HoverRow = row;
}

}  // namespace

void backlogMouseMove(Engine& e, int x, int y) {
    if (!e.loop.BacklogOpen) return;
    BacklogViewState& view = e.backlogView;
    if (view.PressState == 3) {
        view.ScrollOffset = offsetAtTrack(e, y);
        if (view.ScrollOffset != view.LastDragOffset) drawBacklog(e);
        view.LastDragOffset = view.ScrollOffset;
    } else if (view.PressState == 0) {
        // An arrow scrolls once per press, so a held arrow ignores movement.
        hoverArrows(e, x, y);
        hoverRows(e, x, y);
    }
}

}  // namespace orv
