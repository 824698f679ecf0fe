// The `special` command's effects, chosen by the argument's first character: a white
// flash, a window jolt, darkening outside a band, the sepia tone, the credit roll and
// the completion rate.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "graphics/FrameClock.h"
#include "graphics/PictureCommands.h"
#include "graphics/WindowLayerHooks.h"
#include "platform/TextDrawing.h"
#include "script/Script.h"

namespace orv {

namespace {

constexpr Rect FullArea{0, 0, PictureWidth, PictureHeight};

void pause(Engine& e, uint32_t ms) { waitUntil(e, e.platform.tickMs() + ms); }

void whiteFlash(Engine& e) {
    copyPictureAreaInto(e, e.WorkBuffer);
    Image white(PictureWidth, PictureHeight);
    white.fillAll(0xFFFFFF);
    for (int i = 0; i < 7; ++i) {
        showImage(e, white);
        pause(e, 20);
        showImage(e, e.WorkBuffer);
        pause(e, 20);
    }
}

// The jolt alternates 20 pixels above and below the resting place, ten times.
int joltOffset(int step) { return (step & 2) ? 20 : -20; }

void joltWindow(Engine& e) {
    int left, top;
    e.platform.windowPosition(left, top);
    for (int d = 20; d >= 2; d -= 2) {
        e.platform.setWindowPosition(left, top + joltOffset(d));
        e.platform.refresh();
        pause(e, 50);
    }
    e.platform.setWindowPosition(left, top);
}

// Where the window cannot move (full screen, or a desktop that places windows itself)
// the picture moves inside the area instead, the uncovered band black.
void joltContent(Engine& e) {
    copyPictureAreaInto(e, e.WorkBuffer);
    const PixelView black = e.scene.BlackLayer.view();
    for (int d = 20; d >= 2; d -= 2) {
        int offset = joltOffset(d);
        e.platform.copyToPictureArea(black, {0, 0, PictureWidth, 20}, 0, offset > 0 ? 0 : PictureHeight - 20);
        e.platform.copyToPictureArea(e.WorkBuffer.view(), FullArea, 0, offset);
        e.platform.refresh();
        pause(e, 50);
    }
    showImage(e, e.WorkBuffer);
}

// "2,top,bottom,level": rows above top and from bottom on become level/16 as bright.
void darkenOutsideBand(Engine& e, std::string_view argument) {
    int32_t field[3] = {0, 0, 0};
    size_t position = argument.find(',');
    for (int i = 0; i < 3 && position != std::string_view::npos; ++i) {
        const uint8_t* start = reinterpret_cast<const uint8_t*>(argument.data() + position + 1);
        bool negative = *start == '-';
        readNumber(start + (negative ? 1 : 0), field[i]);
        if (negative) field[i] = -field[i];
        position = argument.find(',', position + 1);
    }
    const int top = std::clamp(field[0], 0, PictureHeight), bottom = std::clamp(field[1], 0, PictureHeight);
    const int64_t level = field[2];
    auto darkenRows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            uint8_t* p = e.ScreenBuffer.row(y);
            // A level above 16 keeps only the low 8 bits, as the brightness filter does.
            for (int i = 0; i < PictureWidth * 3; ++i) p[i] = uint8_t(level * p[i] / 16);
        }
    };
    darkenRows(0, top);
    darkenRows(bottom, PictureHeight);
    showImage(e, e.ScreenBuffer);
}

// The E flags that count towards completion: 228 of them, in seven ranges.
int completedSceneCount(const Engine& e) {
    static constexpr int ranges[][2] = {{1, 38},    {101, 131}, {201, 250}, {301, 337},
                                        {401, 444}, {501, 521}, {601, 607}};
    int count = 0;
    for (const auto& range : ranges)
        for (int n = range[0]; n <= range[1]; ++n) count += e.vars.E.test(n) ? 1 : 0;
    return count;
}

void drawCompletionRate(Engine& e) {
    constexpr int TotalScenes = 228, RightEdge = 570, Top = 12;
    const std::string rate = std::to_string(completedSceneCount(e) * 100 / TotalScenes);
    TextStyle style;
    style.pixelHeight = 32;
    const int width = measureText(style, rate);
    copyPictureAreaInto(e, e.WorkBuffer);
    drawText(e.WorkBuffer, RightEdge - width, Top, style, 0xFFFFFF, rate);
    // The line may reach below the em height by its descent: half an em covers it.
    e.platform.copyToPictureArea(e.WorkBuffer.view(), {RightEdge - width, Top, width, style.pixelHeight * 3 / 2},
                                 RightEdge - width, Top);
    e.platform.refresh();
}

}  // namespace

void commandSpecial(Engine& e, const char* argument) {
    std::string_view text(argument);
    switch (text.empty() ? 0 : text[0]) {
    case '0': whiteFlash(e); break;
    case '1':
        if (e.platform.canMoveWindow()) joltWindow(e);
        else joltContent(e);
        break;
    case '2': darkenOutsideBand(e, text); break;
    case '3':
    case '4': sepiaFlash(e); break;
    case '5': runCreditRoll(e); break;
    case '6': drawCompletionRate(e); break;
    default: break;
    }
}

}  // namespace orv
