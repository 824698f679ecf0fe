// The script's window commands: win_open, win_close with its fade, tw_set, mode and
// mark.
#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/Composition.h"
#include "graphics/FrameClock.h"
#include "screens/Screens.h"
#include "text/MessageWindow.h"
#include "text/WindowImage.h"

namespace orv {
namespace {

constexpr uint32_t CloseFramePeriodMs = 10;
constexpr int CloseLevelPerFrame = 8;

// Fades from the screen with the window to the bare scene; a click or a close request
// ends it at once.
void fadeWindowOut(Engine& e) {
    LoopState& loop = e.loop;
    loop.BusyEffect = true;
    loop.EffectInterruptible = true;
    loop.InterruptRequest = 0;
    int level = 0;
    do {
        blendImages(e.SceneBuffer, e.ScreenBuffer, level, e.WorkBuffer);
        showImage(e, e.WorkBuffer);
        if (loop.InterruptRequest != 0) break;
        level += CloseLevelPerFrame * static_cast<int>(waitFrame(e, CloseFramePeriodMs));
    } while (level < 256);
    loop.BusyEffect = false;
    loop.EffectInterruptible = false;
}

}  // namespace

void commandWinOpen(Engine& e) {
    if (e.text.WindowShown) return;
    e.text.WindowShown = true;
    drawWindowLayer(e);
}

void commandWinClose(Engine& e) {
    TextPage& page = e.text;
    if (e.vars.S[150] != 0 || !page.WindowShown) return;
    page.TextColumn = 0;
    page.TextRow = 0;
    page.LargeText = false;
    page.TextColourIndex = 0;
    startFrameClock(e);
    if (!e.loop.Skipping) fadeWindowOut(e);
    e.ScreenBuffer = e.SceneBuffer;
    showImage(e, e.ScreenBuffer);
    page.WindowShown = false;
    // The characters stay stored, but the page is not drawn again.
    page.PageEmpty = true;
}

void commandTwSet(Engine& e, int32_t shown) {
    resetTextPage(e);
    e.text.WindowShown = shown != 0;
}

void commandMode(Engine& e, int32_t mode) {
    int32_t& textMode = e.vars.S[150];
    if (mode == textMode) return;
    resetTextPage(e);
    updateScreen(e);
    if (textMode != 0) {
        textMode = 0;
    } else {
        composeWindowImage(e);
        textMode = 1;
    }
    presentScene(e, 6);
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
