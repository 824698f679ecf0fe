// `sroll`, the rolling credits of the text definition "sroll", and `scroll`, the pan
// across a picture larger than the picture area.
//
// Index of this file:
//   - the credits' reader and window
//   - sroll, its click and its finish
//   - the pan's plan and window
//   - scroll
#include "graphics/Scrolling.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "graphics/Animation.h"
#include "graphics/Composition.h"
#include "graphics/FrameClock.h"
#include "graphics/MotionHelpers.h"
#include "graphics/Transitions.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "screens/Screens.h"
#include "script/Script.h"
#include "sound/SoundCommands.h"

namespace orv {

// --- The credits' reader and window ------------------------------------------------------

std::vector<std::string> readCreditLines(const uint8_t* text, size_t size) {
    std::vector<std::string> lines;
    size_t at = 0;
    // An empty line is kept and becomes a blank row of the roll. Without a closing 0 byte `end` is
    // `size`, so `at` becomes size + 1 and the loop ends.
    while (at < size && lines.size() < MaxCreditLines) {
        const void* zero = std::memchr(text + at, 0, size - at);
        const size_t end = zero ? size_t(static_cast<const uint8_t*>(zero) - text) : size;
        std::string line(reinterpret_cast<const char*>(text + at), end - at);
        // Dropped before the comparison below, so a "}" followed by a carriage return ends the
        // text too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "}") break;
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// The count becomes an int before the subtraction, so a short text goes negative and is clamped.
// 30 lines give 720 - 240 = 480; 10 lines or fewer give 0, and the roll then shows only row 0.
int finalCreditsRow(size_t lines) { return std::max(0, CreditsLineHeight * int(lines) - CreditsEndMargin); }

void drawCreditsWindow(const Image& credits, int row, Image& target) {
    target.fill({CreditsLeft, CreditsTop, CreditsWidth, CreditsWindowHeight}, 0);
    row = std::max(row, 0);
    target.copyFrom(credits, {0, row, CreditsWidth, CreditsWindowHeight}, CreditsLeft, CreditsTop);
}

// --- sroll, its click and its finish -------------------------------------------------------

namespace {

Image drawCredits(const std::vector<std::string>& lines) {
    // At least one row high, so a definition without lines still gives an image that can be copied
    // from.
    Image credits(CreditsWidth, std::max<int>(1, CreditsLineHeight * int(lines.size())));
    const TextStyle style{"ＭＳ ゴシック", 20, true};
    for (size_t i = 0; i < lines.size(); ++i)
        drawText(credits, 0, CreditsLineHeight * int(i), style, 0xFFFFFF, sjisToUtf8(lines[i]));
    return credits;
}

// The two loop flags are tested as well as the request, so the roll also ends on a close or quit
// that did not raise it.
bool srollStopped(const Engine& e) {
    return e.motion.srollStopRequested || e.loop.WindowClosed || e.loop.QuitRequested;
}

void showCreditsRow(Engine& e, const Image& credits, int row) {
    // Drawn through ScreenBuffer, which therefore holds the last row shown when the roll ends.
    drawCreditsWindow(credits, row, e.ScreenBuffer);
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {CreditsLeft, CreditsTop, CreditsWidth, CreditsWindowHeight},
                                 CreditsLeft, CreditsTop);
    e.platform.refresh();
}

}  // namespace

// The roll is no blocking effect: its click and the window's close reach their handlers,
// which raise its stop request.
void commandSroll(Engine& e) {
    // Leaves before the overlay, the mode or the screen is touched, so there is nothing to
    // restore.
    if (!LoadScript(e, "sroll", 2)) {
        scriptWarning(e, "missing text definition 'sroll'");
        return;
    }
    const ScriptState& s = e.script;
    const std::vector<std::string> lines = readCreditLines(s.AuxScriptBuffer.data(), size_t(s.AuxScriptSize));
    setOverlayActive(e, true);
    e.loop.EngineMode = ModeSroll;
    // finishSroll raises the request without looking at the mode, so one left from before must be
    // cleared or it would end this roll at its first row.
    e.motion.srollStopRequested = false;
    const Image credits = drawCredits(lines);
    e.ScreenBuffer.fillAll(0);
    showImage(e, e.ScreenBuffer);
    startFrameClock(e);
    const int last = finalCreditsRow(lines.size());
    for (int row = 0; row < last;) {
        showCreditsRow(e, credits, row);
        processPendingEvents(e);
        if (srollStopped(e)) break;
        // A late frame advances several rows. The cap keeps the sum below 2 × last, at most 28320
        // for 600 lines; a step beyond `last` ends the loop and is never drawn.
        row += int(std::min<uint32_t>(waitFrame(e, CreditsRowMs), uint32_t(last)));
    }
    // Reached after a stop as well, so a skipped roll jumps to the same last row as a full one.
    showCreditsRow(e, credits, last);
    SetMusic(e, 0);
    e.loop.EngineMode = ModeScript;
    e.motion.srollStopRequested = false;
    setOverlayActive(e, false);
}

// A click has no effect on the roll unless E flag 999 is set.
void srollClick(Engine& e) {
    if (e.vars.E.test(999)) e.motion.srollStopRequested = true;
}

// Only raises the request; commandSroll's loop notices it and does the restoring.
void finishSroll(Engine& e) { e.motion.srollStopRequested = true; }

// --- The pan's plan and window --------------------------------------------------------------

PanPlan planPan(int direction, int pictureWidth, int pictureHeight) {
    // An 800x1000 picture has 400 spare rows: direction 0 starts at y = 400 and takes 400 steps of
    // -1 to reach 0.
    const int spareRows = std::max(0, pictureHeight - PictureHeight), spareColumns = std::max(0, pictureWidth - PictureWidth);
    switch (direction) {
    case 0: return {0, spareRows, 0, -1, spareRows};
    case 1: return {0, 0, 1, 0, spareColumns};
    case 2: return {0, 0, 0, 1, spareRows};
    case 3: return {spareColumns, 0, -1, 0, spareColumns};
    default: return {};
    }
}

void copyPanWindow(const Image& picture, int x, int y, Image& target) {
    // A picture at least as large as the area covers the whole target, provided x and y stay
    // within the spare size, as planPan's do.
    if (picture.width() < PictureWidth || picture.height() < PictureHeight) target.fillAll(0);
    target.copyFrom(picture, {x, y, PictureWidth, PictureHeight}, 0, 0);
}

// --- scroll ------------------------------------------------------------------------------

namespace {

struct ScrollArgument {
    std::string name;
    int32_t direction = 0, periodMs = 0, transition = 0;
};

// "name,2,30" gives direction 2, period 30 and transition 0: fields that are not given keep their
// zeros.
ScrollArgument readScrollArgument(const char* argument) {
    std::string_view text(argument);
    ScrollArgument result;
    size_t comma = text.find(',');
    result.name = std::string(text.substr(0, comma));
    while (!result.name.empty() && (result.name.back() == ' ' || result.name.back() == '\r')) result.name.pop_back();
    int32_t* fields[] = {&result.direction, &result.periodMs, &result.transition};
    for (int32_t* field : fields) {
        if (comma == std::string_view::npos) break;
        *field = decimalNumber(text.substr(comma + 1));
        comma = text.find(',', comma + 1);
    }
    return result;
}

}  // namespace

void commandScroll(Engine& e, const char* argument) {
    const ScrollArgument arg = readScrollArgument(argument);
    setOverlayActive(e, true);
    Image picture;
    if (!loadScenePicture(e, arg.name, picture)) {
        setOverlayActive(e, false);
        return;
    }
    LoopState& loop = e.loop;
    loop.EngineMode = ModeScroll;
    const PanPlan pan = planPan(arg.direction, picture.width(), picture.height());
    // Saved before the next line overwrites ScreenBuffer, since a transition needs both the old
    // picture and the new one.
    e.PreviousScreen = e.ScreenBuffer;
    copyPanWindow(picture, pan.x0, pan.y0, e.ScreenBuffer);
    runTransition(e, arg.transition);
    {
        // A click or close during the transition ends the pan before it starts; the
        // close stays asked for.
        const int32_t pending = loop.InterruptRequest;
        BlockingEffect effect(e);
        // Put back after the effect is constructed, so a request from the transition survives; if
        // it is not 0, the loop below does not run at all.
        loop.InterruptRequest = pending;
        startFrameClock(e);
        for (int s = 0; s < pan.distance && loop.InterruptRequest == 0;) {
            e.platform.copyToPictureArea(picture.view(), {pan.x0 + s * pan.dx, pan.y0 + s * pan.dy, PictureWidth, PictureHeight},
                                         0, 0);
            e.platform.refresh();
            processPendingEvents(e);
            if (loop.InterruptRequest != 0) break;
            // Capped like the roll's step, so `s` stays below twice the distance and a long delay
            // cannot overflow it.
            s += int(std::min<uint32_t>(waitFrame(e, waitMs(arg.periodMs)), uint32_t(pan.distance)));
        }
    }
    loop.EngineMode = ModeScript;
    // The loop copies straight from `picture`, so ScreenBuffer still holds the start window here.
    // Drawing the end window brings it up to date and also completes a pan that was cut short.
    copyPanWindow(picture, pan.x0 + pan.distance * pan.dx, pan.y0 + pan.distance * pan.dy, e.ScreenBuffer);
    showImage(e, e.ScreenBuffer);
    setOverlayActive(e, false);
}

}  // namespace orv
