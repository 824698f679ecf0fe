// The quick-button bar: drawing it, lighting the button under the pointer, and what a
// click or an F-key on a button does.
//
// Index of this file:
//   - pictures and backing
//   - drawing
//   - hover
//   - actions
#include "screens/quickbar/QuickBar.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "graphics/PictureLoader.h"
#include "graphics/WindowLayerHooks.h"
#include "modes/Modes.h"
#include "persistence/Persistence.h"
#include "screens/Screens.h"
#include "screens/quickbar/QuickBarRules.h"
#include "script/Choices.h"
#include "sound/Channels.h"
#include "text/BacklogView.h"
#include "text/WindowState.h"

namespace orv {
namespace {

constexpr int BarTop = 450;
constexpr int BarHeight = 144;
constexpr int FlashMs = 50;
// The two panels the bar shows over the screen: the left one whole, the right one from
// its top button down to the bar's last row.
constexpr Rect LeftPanel{0, 0, 56, BarHeight};
constexpr Rect RightPanel{742, 32, 56, BarHeight - 32};

int32_t& buttonState(Engine& e, int kind) { return e.vars.S[size_t(quickButton(kind)->stateIndex)]; }

bool barShownNow(const Engine& e) {
    const int32_t mode = e.loop.EngineMode;
    return !e.loop.EffectInterruptible && (mode == ModeScript || mode == ModePageRewind);
}

}  // namespace

// --- Pictures and backing -------------------------------------------------------------

void loadQuickBarPictures(Engine& e) {
    QuickBarState& q = e.quickBar;
    for (auto [name, target] : {std::pair{"sys_qbtn", &q.ButtonSheet}, std::pair{"SYS_AUTO_BAR", &q.AutoGauge}}) {
        if (!loadPicture(e.archives, name, *target)) {
            *target = Image();
            scriptWarning(e, std::string("system picture missing: ") + name);
        }
    }
}

void setQuickBarBacking(Engine& e, const Image& strip, int top) {
    QuickBarState& q = e.quickBar;
    Image& backing = e.vars.S[150] != 0 ? q.TextModeBacking : q.WindowBacking;
    backing.copyFrom(strip, {0, top, PictureWidth, BarHeight}, 0, 0);
}

// --- Drawing ----------------------------------------------------------------------------

namespace {

void drawGauge(QuickBarState& q, int32_t speed) {
    const GaugeCopy copy = gaugeCopy(speed);
    if (copy.height <= 0 || q.AutoGauge.empty()) return;
    // A gauge picture smaller than the column draws what it has.
    q.Bar.copyFrom(q.AutoGauge, {0, copy.sourceY, GaugeWidth, copy.height}, GaugeX, copy.barY);
}

// Mask 255 copies the sheet, 0 leaves the bar, values between blend; the mask is read
// from each pixel's first byte.
void drawButton(QuickBarState& q, const QuickButton& b, int rowOffset) {
    const Image& sheet = q.ButtonSheet;
    // A sheet that lacks the rows or the column this button reads is not drawn from.
    if (rowOffset < 0 || b.sheetColumn + b.width > sheet.width() || rowOffset + 2 * b.height > sheet.height()) return;
    for (int row = 0; row < b.height; ++row) {
        const uint8_t* look = sheet.row(rowOffset + row) + 3 * b.sheetColumn;
        const uint8_t* mask = sheet.row(rowOffset + b.height + row) + 3 * b.sheetColumn;
        uint8_t* bar = q.Bar.row(b.y + row) + 3 * b.x;
        for (int x = 0; x < b.width; ++x) {
            const int m = mask[3 * x];
            for (int c = 0; c < 3; ++c) {
                uint8_t& out = bar[3 * x + c];
                if (m == 255) out = look[3 * x + c];
                else if (m != 0) out = uint8_t((out * (255 - m) + look[3 * x + c] * m) >> 8);
            }
        }
    }
}

void buildBar(Engine& e) {
    QuickBarState& q = e.quickBar;
    q.Bar = e.vars.S[150] != 0 ? q.TextModeBacking : q.WindowBacking;
    if (e.vars.S[26] != 0) {
        drawGauge(q, e.vars.S[26]);
        e.vars.S[61] = 2;
    }
    if (e.loop.Skipping && e.vars.S[60] == 0) e.vars.S[60] = 2;
    int rowOffset = 0;
    for (const QuickButton& b : QuickButtons) {
        const int32_t state = e.vars.S[size_t(b.stateIndex)];
        if (state == 0) continue;
        rowOffset = sheetRowOffset(state, b.height, rowOffset);
        drawButton(q, b, rowOffset);
    }
}

void showPanels(Engine& e, bool onVisibleArea) {
    for (const Rect& panel : {LeftPanel, RightPanel}) {
        e.ScreenBuffer.copyFrom(e.quickBar.Bar, panel, panel.x, BarTop + panel.y);
        if (onVisibleArea) {
            e.platform.copyToPictureArea(e.ScreenBuffer.view(), {panel.x, BarTop + panel.y, panel.width, panel.height},
                                         panel.x, BarTop + panel.y);
            e.pictureAreaChanged = true;
        }
    }
}

void putIntoWindowImage(Engine& e) {
    WindowState& w = windowState(e);
    w.WindowImage = e.quickBar.Bar;
    w.WindowImageCache = e.quickBar.Bar;
}

}  // namespace

void drawQuickBar(Engine& e, QuickBarMode mode) {
    if (!barShownNow(e)) return;
    buildBar(e);
    const bool shown = e.text.WindowShown;
    switch (mode) {
    case QuickBarMode::Plain:
        if (shown) showPanels(e, false);
        break;
    case QuickBarMode::Visible:
        if (shown) showPanels(e, true);
        // In full-screen text mode the backing is the darkened scene: the window image
        // and its cache keep the window as composed, or a later return to window mode
        // would show the darkened strip under the text.
        if (e.vars.S[150] == 0) putIntoWindowImage(e);
        break;
    case QuickBarMode::WindowImage: putIntoWindowImage(e); break;
    }
}

void drawQuickButtonBar(Engine& e) { drawQuickBar(e, QuickBarMode::Plain); }
void redrawQuickButtons(Engine& e) { drawQuickBar(e, QuickBarMode::Visible); }
void drawAutoBar(Engine& e) { drawQuickBar(e, QuickBarMode::Visible); }

bool clickAutoGauge(Engine& e, int x, int y) {
    if (!e.text.WindowShown || e.loop.Skipping || e.vars.S[26] == 0) return false;
    const std::optional<int32_t> speed = gaugeClickSpeed(x, y);
    if (!speed) return false;
    e.vars.S[26] = *speed;
    e.vars.S[27] = *speed;
    redrawQuickButtons(e);
    return true;
}

// --- Hover ------------------------------------------------------------------------------

namespace {

QuickBarPermission permissionNow(const Engine& e) {
    QuickBarPermission p;
    p.pageRewind = e.loop.EngineMode == ModePageRewind;
    p.saveLoad = e.vars.S[0];
    p.unreadStopsSkip = e.settings.Seen && !e.text.TextRead;
    p.replay = e.script.ReplayOrigin == 1 || e.script.ReplayOrigin == 2;
    // Page rewind draws its own window with the two buttons it keeps.
    p.windowShown = e.text.WindowShown || p.pageRewind;
    return p;
}

bool overStatusButton(const Engine& e, int x, int y) {
    return e.vars.S[4] != 0 && x > 70 && x < 159 && y >= 48 && y < 70;
}

}  // namespace

void hoverQuickBar(Engine& e, int x, int y) {
    const int32_t mode = e.loop.EngineMode;
    if (mode != ModeScript && mode != ModePageRewind) return;
    QuickBarState& q = e.quickBar;
    for (const QuickButton& b : QuickButtons) e.vars.S[size_t(b.stateIndex)] = 0;
    int kind = permittedQuickButton(quickButtonAt(x, y), permissionNow(e));
    if (kind != q.HoveredButton) {
        if (kind != NoQuickButton) buttonState(e, kind) = 1;
        redrawQuickButtons(e);
    }
    const bool overStatus = mode == ModeScript && overStatusButton(e, x, y);
    if (overStatus != q.StatusButtonLit) {
        lightStatusButton(e, overStatus);
        q.StatusButtonLit = overStatus;
    }
    if (overStatus && kind == NoQuickButton) kind = StatusPanelButton;
    q.HoveredButton = kind;
}

// --- Actions ----------------------------------------------------------------------------

namespace {

void flash(Engine& e, int kind) {
    int32_t& state = buttonState(e, kind);
    state = 2;
    redrawQuickButtons(e);
    // The pause blocks on purpose: the player sees the button pressed before the action.
    e.platform.refresh();
    e.platform.sleepMs(FlashMs);
    state = 0;
}

void toggleSkip(Engine& e) {
    e.vars.S[61] = 0;
    if (e.loop.Skipping) {
        e.vars.S[60] = 0;
        e.loop.Skipping = false;
    } else {
        e.vars.S[60] = 2;
        e.loop.Skipping = true;
    }
    redrawQuickButtons(e);
}

void toggleAuto(Engine& e) {
    Variables& v = e.vars;
    if (v.S[26] != 0) {
        v.S[61] = 0;
        v.S[27] = v.S[26];
        v.S[26] = 0;
    } else {
        v.S[61] = 2;
        if (v.S[27] < 1 || v.S[27] > 10) v.S[27] = 3;
        v.S[26] = v.S[27];
    }
    redrawQuickButtons(e);
}

// Shows the button pressed while its view opens.
void pressWhile(Engine& e, int kind, void (*open)(Engine&)) {
    buttonState(e, kind) = 2;
    redrawQuickButtons(e);
    buttonState(e, kind) = 0;
    open(e);
}

void runButton(Engine& e, int kind) {
    Variables& v = e.vars;
    switch (kind) {
    case 1: toggleSkip(e); break;
    case 2: toggleAuto(e); break;
    case 3:
        v.S[26] = 0;
        v.S[61] = 0;
        flash(e, 3);
        hideWindowView(e);
        break;
    case 4:
        flash(e, 4);
        quickSave(e);
        break;
    case 5:
        flash(e, 5);
        AskConfirm(e, 1);
        redrawQuickButtons(e);
        break;
    case 6:
        v.S[26] = 0;
        v.S[61] = 0;
        v.S[65] = 2;
        redrawQuickButtons(e);
        openBacklog(e);
        v.S[65] = 0;
        break;
    case 7:
        pressWhile(e, 7, [](Engine& engine) { PlaySoundUnlessSkipping(engine, engine.script.LastVoiceName); });
        break;
    case 8: pressWhile(e, 8, enterPageRewind); break;
    default: break;
    }
}

bool clickInPageRewind(Engine& e) {
    if (e.quickBar.HoveredButton == 8) {
        stepPageRewind(e, 1);
        e.vars.S[67] = 2;
    } else {
        stepPageRewind(e, -1);
        if (e.loop.EngineMode == ModePageRewind) e.vars.S[60] = 2;
    }
    redrawQuickButtons(e);
    return true;
}

}  // namespace

bool clickQuickBar(Engine& e) {
    if (e.loop.EngineMode == ModePageRewind) return clickInPageRewind(e);
    QuickBarState& q = e.quickBar;
    const int kind = q.HoveredButton;
    if (kind == StatusPanelButton) {
        pressStatusButton(e);
        return true;
    }
    if (!quickButton(kind)) return false;
    runButton(e, kind);
    q.HoveredButton = NoQuickButton;
    return true;
}

void pressQuickButton(Engine& e, int kind) {
    // Page rewind has keys of its own (Left, Right); the buttons' keys act in play.
    if (e.loop.EngineMode != ModeScript) return;
    // A key reaches a button only when the pointer could: the same permissions, and the
    // status panel's button only while its panel is up.
    int permitted = kind == StatusPanelButton ? (e.vars.S[4] != 0 ? kind : NoQuickButton)
                                              : permittedQuickButton(kind, permissionNow(e));
    if (permitted == NoQuickButton) return;
    e.quickBar.HoveredButton = permitted;
    clickQuickBar(e);
}

}  // namespace orv
