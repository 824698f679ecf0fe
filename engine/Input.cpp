// Index of this file:
//   - skip and auto operations
//   - mouse
//   - keys
//   - event dispatch
#include "engine/Input.h"

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "screens/Screens.h"
#include "sound/SoundCommands.h"
#include "text/MessageWindow.h"

namespace orv {

void startSkip(Engine& e) {
    StopVoice(e);
    e.vars.S[60] = 1;
    redrawQuickButtons(e);
    e.loop.Skipping = true;
}

void stopSkip(Engine& e) {
    e.vars.S[60] = 0;
    e.vars.S[61] = 0;
    if (e.text.WindowShown && e.loop.EngineMode == ModeScript) redrawQuickButtons(e);
    e.loop.Skipping = false;
}

void autoOn(Engine& e) {
    if (e.vars.S[27] == 0) e.vars.S[27] = 4;
    e.vars.S[26] = e.vars.S[27];
    redrawQuickButtons(e);
}

void autoOff(Engine& e) {
    e.vars.S[27] = e.vars.S[26];
    e.vars.S[26] = 0;
}

void cancelSkipOnChoice(Engine& e, bool force) {
    if (!e.settings.BreakonSelect && !force) return;
    stopSkip(e);
    e.vars.S[26] = 0;
    if (e.loop.EngineMode == ModeScript) redrawQuickButtons(e);
}

void advanceText(Engine& e) {
    int32_t wait = e.loop.TextWait;
    if (wait == WaitPageEnd || wait == WaitPageEndVoice || wait == WaitPageEndQuiet) clearMessageWindow(e);
    else if (wait == WaitClick) eraseClickIcon(e);
    e.loop.TextWait = WaitNone;
}

void refreshSaveLoadControls(Engine&) {}

namespace {

void scriptModeClick(Engine& e, MouseButton button, int x, int y) {
    LoopState& loop = e.loop;
    bool left = button == MouseButton::Left;
    if (e.text.WindowShown && !loop.Skipping && e.vars.S[26] != 0) {
        if (x > 40 && x < 49 && y > 489 && y < 560) {
            e.vars.S[26] = (y - 490) / 7;
            e.vars.S[27] = e.vars.S[26];
            redrawQuickButtons(e);
            return;
        }
        if (loop.SelectActive == 0) {
            if (button == MouseButton::Right) {
                e.vars.S[26] = 0;
                e.vars.S[61] = 0;
                redrawQuickButtons(e);
            } else if (left) {
                if (loop.AutoTicks != 0) loop.AutoTicks = 1;
                else if (loop.TextWait == WaitNone) loop.ClickThrough = true;
            }
            return;
        }
    }
    if (!e.settings.TextSpeedFast && loop.TextWait == WaitNone && loop.SelectActive == 0) loop.ClickThrough = true;
    if (loop.SleepPasses != 0) {
        loop.SleepPasses = 0;
        return;
    }
    if (loop.Skipping && loop.SelectActive == 0) {
        stopSkip(e);
        return;
    }
    if (left && loop.SelectActive == 0) {
        advanceText(e);
    } else if (button == MouseButton::Right) {
        return;  // the right-click action comes with the menus
    }
    if (button != MouseButton::Right) loop.ClickDebounce = 5;
}

}  // namespace

void PBMouseDown(Engine& e, MouseButton button, int x, int y) {
    LoopState& loop = e.loop;
    if (y < 0) return;  // the toolbar band
    if (e.vars.S[56] == 66) return;
    if (loop.EffectInterruptible) {
        if (!e.settings.CvThrough) StopVoice(e);
        loop.InterruptRequest = 1;
        return;
    }
    if (loop.BusyEffect) return;
    if (loop.TextWait != WaitPageEndVoice && button == MouseButton::Left && loop.ClickDebounce < 3 &&
        !e.settings.CvThrough)
        StopVoice(e);
    if (loop.EngineMode == ModeWindowHidden || loop.EngineMode == ModeScroll) return;
    if (loop.EngineMode != ModeScript) return;
    scriptModeClick(e, button, x, y);
}

void PBMouseMove(Engine& e, int x, int y) {
    e.loop.LastMouseX = x;
    e.loop.LastMouseY = y;
}

void PBMouseUp(Engine&, MouseButton, int, int) {}

void FormKeyDown(Engine& e, Key key) {
    LoopState& loop = e.loop;
    if (loop.ConfirmKind != 0 || loop.BacklogOpen || loop.EffectInterruptible || loop.BusyEffect) return;
    if (loop.EngineMode != ModeScript) return;
    if (key == Key::Ctrl) {
        if (loop.Skipping) {
            stopSkip(e);
        } else {
            e.vars.S[26] = 0;
            stopSkip(e);
            StopVoice(e);
            e.vars.S[60] = 1;
            redrawQuickButtons(e);
            loop.Skipping = true;
        }
    }
}

void FormKeyUp(Engine& e, Key key) {
    if (e.loop.BacklogOpen) return;
    if (key == Key::Ctrl) {
        if (e.loop.EngineMode == ModeScript) {
            e.vars.S[60] = 0;
            if (!e.loop.BusyEffect) redrawQuickButtons(e);
        }
        e.loop.Skipping = false;
    }
}

void FormKeyPress(Engine& e, Key key, char letter) {
    if (e.loop.ConfirmKind != 0 || e.loop.BacklogOpen) return;
    if (key == Key::Enter || (key == Key::Letter && letter == 'Z')) PBMouseDown(e, MouseButton::Left, e.loop.LastMouseX, e.loop.LastMouseY);
}

void dispatchInput(Engine& e, const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::MouseDown: PBMouseMove(e, event.x, event.y); PBMouseDown(e, event.button, event.x, event.y); break;
    case Kind::MouseMove: PBMouseMove(e, event.x, event.y); break;
    case Kind::MouseUp: PBMouseUp(e, event.button, event.x, event.y); break;
    case Kind::KeyDown: FormKeyDown(e, event.key); break;
    case Kind::KeyUp: FormKeyUp(e, event.key); break;
    case Kind::KeyChar: FormKeyPress(e, event.key, event.letter); break;
    case Kind::Close: closeMainWindow(e); break;
    default: break;
    }
}

}  // namespace orv
