// The player's input: mouse, wheel, keys, the toolbar and the menus. Handlers only
// change state; the next main-loop pass acts on it, except that modal dialogs run here.
//
// Index of this file:
//   - skip and auto operations
//   - the right-click action
//   - mouse
//   - wheel and keys
//   - event dispatch
#include "engine/Input.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Menus.h"
#include "engine/ModalDialog.h"
#include "engine/Startup.h"
#include "modes/Modes.h"
#include "persistence/Persistence.h"
#include "screens/Screens.h"
#include "screens/quickbar/QuickBar.h"
#include "script/Choices.h"
#include "sound/SoundCommands.h"
#include "text/BacklogView.h"
#include "text/MessageWindow.h"

namespace orv {

// S[60] goes up together with Skipping, and scriptPass then drops text waits. S[26] is left alone,
// so this does not end auto mode.
void startSkip(Engine& e) {
    StopVoice(e);
    e.vars.S[60] = 1;
    redrawQuickButtons(e);
    e.loop.Skipping = true;
}

// Also serves as a plain reset when no skip runs, as skipWhileCtrlHeld uses it. The buttons are
// redrawn only in script mode with the window shown.
void stopSkip(Engine& e) {
    e.vars.S[60] = 0;
    e.vars.S[61] = 0;
    if (e.text.WindowShown && e.loop.EngineMode == ModeScript) redrawQuickButtons(e);
    e.loop.Skipping = false;
}

void autoOn(Engine& e) {
    // S[26] is the auto speed in effect, 0 for off, and S[27] the speed to take up again. With
    // none remembered 4 is used, which scriptPass turns into a pass of 15 + 5 * 4 = 35 ms.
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
    // stopSkip may already have redrawn the buttons, but before S[26] was cleared, so they are
    // drawn again.
    if (e.loop.EngineMode == ModeScript) redrawQuickButtons(e);
}

void advanceText(Engine& e) {
    int32_t wait = e.loop.TextWait;
    if (wait == WaitPageEnd || wait == WaitPageEndVoice || wait == WaitPageEndQuiet) clearMessageWindow(e);
    else if (wait == WaitClick) eraseClickIcon(e);
    // scriptPass does not step the script while a wait is set, so this line is what lets the text
    // run on.
    e.loop.TextWait = WaitNone;
}

namespace {

// The keys follow the same rule as the menus: no saving or loading while a screen or a
// scene replayed from one has the game.
bool saveAllowed(const Engine& e) { return e.vars.S[0] <= 0 && savingAllowed(e); }
// Looser than saving: with S[0] at 1 loading is still allowed, and from 2 up neither is.
bool loadAllowed(const Engine& e) { return e.vars.S[0] <= 1 && e.script.ReplayOrigin == 0; }

void rightClickAction(Engine& e) {
    LoopState& loop = e.loop;
    // An open menu takes the click whatever RcMode says, so a second right click closes it and
    // starts nothing.
    if (loop.PopupOpen) {
        loop.PopupOpen = false;
        return;
    }
    switch (e.settings.RcMode) {
    case 0: {
        // The last pointer position stands in for the click's, because Tab and X also lead here
        // and carry none.
        showRightClickMenu(e, loop.LastMouseX + 16, loop.LastMouseY);
        loop.PopupOpen = true;
        break;
    }
    case 1: hideWindowView(e); break;
    case 2: startSkip(e); break;
    case 3: autoOn(e); drawAutoBar(e); break;
    case 4: showPanicScreen(e); break;
    default: break;
    }
}

void modeClick(Engine& e, MouseButton button, int x, int y) {
    bool right = button == MouseButton::Right;
    switch (e.loop.EngineMode) {
    case ModeWindowHidden: endHiddenWindowView(e); break;
    case ModeTraining: trainingClick(e, right, x, y); break;
    case ModeSroll: srollClick(e); break;
    case ModeViewer: viewerClick(e, button, x, y); break;
    case ModeRecollection: recollectionClick(e, right, x, y); break;
    case ModePageRewind:
        if (right) leavePageRewind(e);
        else if (button == MouseButton::Left) clickQuickBar(e);
        break;
    case ModeCardBattle: battleClick(e, right, x, y); break;
    case ModeStatusOverlay: closeStatusOverlay(e); break;
    default: break;  // the end roll and the scroll ignore clicks
    }
}

// A click in auto mode on the auto slider, or one that hurries the auto countdown.
bool autoModeClick(Engine& e, MouseButton button, int x, int y) {
    LoopState& loop = e.loop;
    // False hands the click on to the ordinary handling in scriptModeClick; true means it is used
    // up.
    if (!e.text.WindowShown || loop.Skipping || e.vars.S[26] == 0) return false;
    if (clickAutoGauge(e, x, y)) return true;
    if (loop.SelectActive != 0) return false;
    if (button == MouseButton::Right) {
        e.vars.S[26] = 0;
        e.vars.S[61] = 0;
        redrawQuickButtons(e);
    } else if (button == MouseButton::Left) {
        // Cuts the countdown short: from 12, say, it drops to 1, and the next timer tick that
        // counts it ends the wait. While a voice plays, Timer1Timer puts the 1 back, so the page
        // still waits for it.
        if (loop.AutoTicks != 0) loop.AutoTicks = 1;
        else if (loop.TextWait == WaitNone) loop.ClickThrough = true;
        hoverQuickBar(e, x, y);
        clickQuickBar(e);
    }
    return true;
}

void scriptModeClick(Engine& e, MouseButton button, int x, int y) {
    LoopState& loop = e.loop;
    if (autoModeClick(e, button, x, y)) return;
    bool choiceOpen = loop.SelectActive != 0;
    if (!e.settings.TextSpeedFast && loop.TextWait == WaitNone && !choiceOpen) loop.ClickThrough = true;
    // A click of any button that gets here ends a sleep and does nothing more. scriptPass counts
    // down only positive values, so a negative count lasts until something like this click clears
    // it.
    if (loop.SleepPasses != 0) {
        loop.SleepPasses = 0;
        return;
    }
    if (loop.Skipping && !choiceOpen) {
        stopSkip(e);
        return;
    }
    if (button == MouseButton::Left && !choiceOpen) {
        hoverQuickBar(e, x, y);
        // A button that takes the click must return here, or the same click would also advance the
        // page.
        if (clickQuickBar(e)) return;
        advanceText(e);
    } else if (button == MouseButton::Left) {
        if (loop.ClickDebounce == 0) {
            // Only a choice list lets the pointer light the buttons; over a click map or
            // a tree the last lit button is stale and must not act.
            const bool list = loop.SelectActive == 1 || loop.SelectActive == 2;
            choiceClick(e, x, y);
            if (list) clickQuickBar(e);
        }
    } else if (button == MouseButton::Right) {
        if (loop.SelectActive >= 4) choiceRightClick(e, x, y);  // a click map or selection tree
        else if (loop.EngineMode == ModeScript) rightClickAction(e);
        return;
    }
    // AppIdle takes off one a pass, so 5 runs out in about 150 ms at 30 ms a pass. Until then left
    // clicks on a choice are ignored, yet each one restarts the count.
    loop.ClickDebounce = 5;
}

}  // namespace

// The order of the gates is the rule here: each one that applies uses up the click, so running
// effects, questions and the panic picture come before the backlog, the modes and the script.
void PBMouseDown(Engine& e, MouseButton button, int x, int y) {
    LoopState& loop = e.loop;
    if (y < 0) return;  // the toolbar band
    bool left = button == MouseButton::Left;
    // With S[56] at 56 only a left click counts: it drops the sleep, the voice and a running
    // effect, then goes back to the title.
    if (e.vars.S[56] == 56) {
        if (!left) return;
        loop.SleepPasses = 0;
        StopVoice(e);
        if (loop.EffectInterruptible) loop.InterruptRequest = 1;
        returnToTitle(e);
        e.vars.S[56] = 0;
        return;
    }
    if (e.vars.S[56] == 66) return;
    if (loop.EffectInterruptible) {
        if (!e.settings.CvThrough) StopVoice(e);
        loop.InterruptRequest = 1;
        return;
    }
    if (loop.ConfirmKind != 0) {
        confirmClick(e, button == MouseButton::Right, x, y);
        return;
    }
    if (loop.PanicShown) {
        endPanicScreen(e);
        return;
    }
    // Stands before the BusyEffect test so that a left click clears the menu flag even during such
    // an effect.
    if (left) loop.PopupOpen = false;
    if (loop.BusyEffect) return;
    // scriptModeClick sets ClickDebounce to 5, so another left click cuts the voice only after
    // three passes, when the count is at 2. A page waiting in WaitPageEndVoice keeps its voice.
    if (loop.TextWait != WaitPageEndVoice && left && loop.ClickDebounce < 3 && !e.settings.CvThrough) StopVoice(e);
    if (loop.BacklogOpen) {
        if (button == MouseButton::Right) closeBacklog(e);
        else backlogMouseDown(e, false, x, y);
        return;
    }
    if (loop.EngineMode != ModeScript) {
        modeClick(e, button, x, y);
        return;
    }
    scriptModeClick(e, button, x, y);
}

void PBMouseMove(Engine& e, int x, int y) {
    LoopState& loop = e.loop;
    // Stored before any gate, since key presses act at this position later even if the move itself
    // is ignored.
    loop.LastMouseX = x;
    loop.LastMouseY = y;
    if (loop.BusyEffect || loop.EffectInterruptible) return;
    if (loop.ConfirmKind != 0) return confirmMouseMove(e, x, y);
    if (loop.BacklogOpen) return backlogMouseMove(e, x, y);
    switch (loop.EngineMode) {
    case ModeTraining: return trainingMouseMove(e, x, y);
    case ModeViewer: return viewerMouseMove(e, x, y);
    case ModeRecollection: return recollectionMouseMove(e, x, y);
    case ModePageRewind: return hoverQuickBar(e, x, y);
    case ModeScript: break;
    default: return;
    }
    if (loop.SelectActive == 0) {
        if (!loop.Skipping) hoverQuickBar(e, x, y);
        return;
    }
    if (loop.SelectActive == 1 || loop.SelectActive == 2) hoverQuickBar(e, x, y);
    choiceMouseMove(e, x, y);
}

void PBMouseUp(Engine& e, MouseButton, int x, int y) {
    if (e.loop.BacklogOpen) return backlogMouseUp(e);
    if (e.loop.EngineMode == ModeRecollection) return recollectionMouseUp(e, x, y);
    if (e.loop.EngineMode != ModeScript) return;
    bool pressed = false;
    // S[63] to S[65] hold button presses; all are cleared on release, with one redraw however many
    // were set.
    for (int button = 63; button <= 65; ++button) {
        if (e.vars.S[button] != 0) pressed = true;
        e.vars.S[button] = 0;
    }
    if (pressed) redrawQuickButtons(e);
}

void FormMouseWheel(Engine& e, int steps) {
    LoopState& loop = e.loop;
    if (loop.WheelBusy) return;
    loop.WheelBusy = true;
    if (loop.BacklogOpen) {
        backlogWheel(e, steps);
    } else if (loop.ConfirmKind == 0 && !loop.BusyEffect) {
        if (loop.EngineMode == ModePageRewind) {
            // Only the sign counts: a turn of 3 steps asks for one step, just as a turn of 1 does.
            stepPageRewind(e, steps > 0 ? 1 : -1);
        } else if (loop.EngineMode == ModeScript && loop.SelectActive == 0 && steps > 0) {
            if (e.settings.WheelMode == 1) {
                e.vars.S[65] = 3;
                openBacklog(e);
                e.vars.S[65] = 1;
            } else {
                enterPageRewind(e);
            }
        }
    }
    loop.WheelBusy = false;
}

namespace {

// Key down and key up must both go through this, or with CsSwap on the release would not match the
// press that started the skip.
Key swapped(const Engine& e, Key key) {
    if (!e.settings.CsSwap) return key;
    if (key == Key::Shift) return Key::Ctrl;
    if (key == Key::Ctrl) return Key::Shift;
    return key;
}

void toggleAutoByShift(Engine& e) {
    e.loop.Skipping = false;
    if (e.vars.S[27] == 0) e.vars.S[27] = 4;
    e.vars.S[26] = e.vars.S[26] != 0 ? 0 : e.vars.S[27];
    redrawQuickButtons(e);
}

void skipWhileCtrlHeld(Engine& e) {
    if (e.loop.BusyEffect) return;
    if (e.loop.Skipping) {
        stopSkip(e);
        return;
    }
    e.vars.S[26] = 0;
    stopSkip(e);
    StopVoice(e);
    e.vars.S[60] = 1;
    redrawQuickButtons(e);
    e.loop.Skipping = true;
}

// Moves the pointer to the previous or next option of an open choice list: from no
// option (or the first) Up goes to the first, from no option (or the last) Down goes to
// the last. The option the pointer is on is the lit one, so a pointer beside the plates
// is on none. Window-mode plates are 40 pixels apart; full-screen rows 28.
void moveToOption(Engine& e, bool down) {
    const ChoiceState& c = e.choices;
    if (c.OptionCount <= 0) return;
    bool fullScreen = e.loop.SelectActive == 2;
    int top = fullScreen ? 32 + 28 * e.text.TextRow : c.ListTop;
    int step = fullScreen ? 28 : 40;
    // Zero-based, with -1 for none. Of 4 options with OptionHover 2 this is 1, and Down goes to 2;
    // from -1 Down goes to 3.
    int current = c.OptionHover >= 1 && c.OptionHover <= c.OptionCount ? c.OptionHover - 1 : -1;
    int next;
    if (down) next = current < 0 || current == c.OptionCount - 1 ? c.OptionCount - 1 : current + 1;
    else next = current <= 0 ? 0 : current - 1;
    int x = fullScreen ? 80 : PictureWidth / 2;
    // Aims at the middle of the row: with ListTop 100 in window mode, next 2 gives 100 + 80 + 20 =
    // 200.
    int y = top + step * next + step / 2;
    e.platform.setPointerPosition(x, y);
    PBMouseMove(e, x, y);
}

}  // namespace

void FormKeyDown(Engine& e, Key key) {
    LoopState& loop = e.loop;
    if (loop.ConfirmKind != 0 || loop.BacklogOpen || loop.EffectInterruptible || loop.BusyEffect) return;
    if ((loop.SelectActive == 1 || loop.SelectActive == 2) && (key == Key::Up || key == Key::Down)) return moveToOption(e, key == Key::Down);
    if (loop.EngineMode == ModePageRewind) {
        if (key == Key::Left) stepPageRewind(e, 1);
        if (key == Key::Right) stepPageRewind(e, -1);
        return;
    }
    key = swapped(e, key);
    if (loop.EngineMode != ModeScript) return;
    switch (key) {
    case Key::Tab: rightClickAction(e); break;
    case Key::Shift: toggleAutoByShift(e); break;
    case Key::Ctrl: skipWhileCtrlHeld(e); break;
    case Key::Left:
        if (loop.SelectActive == 0) enterPageRewind(e);
        break;
    default:
        // F1 to F12 become buttons 1 to 12, F3 giving 3; this needs the Key values to be
        // consecutive.
        if (key >= Key::F1 && key <= Key::F12)
            pressQuickButton(e, static_cast<int>(key) - static_cast<int>(Key::F1) + 1);
        break;
    }
}

void FormKeyUp(Engine& e, Key key) {
    if (e.loop.BacklogOpen) return;
    if (swapped(e, key) != Key::Ctrl) return;
    if (e.loop.EngineMode == ModeScript) {
        e.vars.S[60] = 0;
        if (!e.loop.BusyEffect) redrawQuickButtons(e);
    }
    // Not tied to script mode, so that a skip does not outlast the key if the mode changed while
    // it was held.
    e.loop.Skipping = false;
}

namespace {

void toggleAutoBySpace(Engine& e) {
    if (e.vars.S[26] != 0) {
        e.vars.S[61] = 0;
        e.vars.S[27] = e.vars.S[26];
        e.vars.S[26] = 0;
    } else {
        e.vars.S[61] = 3;
        // Stricter than autoOn, which replaces only 0: anything outside 1 to 10 becomes 3, so both
        // 0 and 12 do.
        if (e.vars.S[27] < 1 || e.vars.S[27] > 10) e.vars.S[27] = 3;
        e.vars.S[26] = e.vars.S[27];
    }
    e.vars.S[60] = 0;
    redrawQuickButtons(e);
}

}  // namespace

void FormKeyPress(Engine& e, Key key, char letter) {
    LoopState& loop = e.loop;
    if (loop.ConfirmKind != 0) return;
    if (loop.BacklogOpen) {
        if (key == Key::Backspace) closeBacklog(e);
        return;
    }
    char c = key == Key::Letter ? letter : 0;
    // Enter and Z are left clicks at the last pointer position. They come before the effect test
    // below so that, like a real click, they can interrupt an effect.
    if (key == Key::Enter || c == 'Z') return PBMouseDown(e, MouseButton::Left, loop.LastMouseX, loop.LastMouseY);
    if (c == 'V') return replayLastVoice(e);
    if (loop.EffectInterruptible || loop.BusyEffect) return;
    bool scriptMode = loop.EngineMode == ModeScript;
    switch (key) {
    case Key::Backspace:
        if (scriptMode) {
            e.vars.S[65] = 3;
            openBacklog(e);
            e.vars.S[65] = 1;
        }
        return;
    case Key::Escape: loop.PopupOpen = false; return;
    case Key::Space: toggleAutoBySpace(e); return;
    default: break;
    }
    switch (c) {
    case 'L':
        if (loadAllowed(e) && scriptMode) {
            PlaySound(e, "SSE06");
            openLoadScreen(e);
        }
        break;
    case 'Q':
        if (saveAllowed(e) && scriptMode) quickSave(e);
        break;
    case 'S':
        if (saveAllowed(e) && scriptMode) {
            PlaySound(e, "SSE05");
            openSaveScreen(e);
        }
        break;
    case 'W':
        if (scriptMode) hideWindowView(e);
        else if (loop.EngineMode == ModeWindowHidden) endHiddenWindowView(e);
        break;
    case 'X': rightClickAction(e); break;
    default: break;
    }
}

void dispatchInput(Engine& e, const InputEvent& event) {
    using Kind = InputEvent::Kind;
    // An open dialog gets the first say; what it takes never reaches the handlers below.
    if (dialogTakesInput(e, event)) return;
    switch (event.kind) {
    case Kind::MouseDown:
        // The move comes first so that the stored position and the lit items match the point of
        // the click.
        PBMouseMove(e, event.x, event.y);
        PBMouseDown(e, event.button, event.x, event.y);
        break;
    case Kind::MouseMove: PBMouseMove(e, event.x, event.y); break;
    case Kind::MouseUp: PBMouseUp(e, event.button, event.x, event.y); break;
    case Kind::Wheel: FormMouseWheel(e, event.wheelSteps); break;
    case Kind::KeyDown: FormKeyDown(e, event.key); break;
    case Kind::KeyUp: FormKeyUp(e, event.key); break;
    case Kind::KeyChar: FormKeyPress(e, event.key, event.letter); break;
    case Kind::Close: closeMainWindow(e); break;
    case Kind::Dialog: deliverDialogLine(e, event.text); break;
    default: break;
    }
}

}  // namespace orv
