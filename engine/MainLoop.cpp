#include "engine/MainLoop.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Startup.h"
#include "graphics/PictureCommands.h"
#include "modes/Modes.h"
#include "screens/Screens.h"
#include "script/Script.h"
#include "sound/SoundCommands.h"
#include "text/MessageWindow.h"

namespace orv {
namespace {

// Sleeps until `deadline` on the tick counter; not at all when it has passed.
void sleepUntil(Engine& e, uint32_t deadline) {
    int32_t remaining = static_cast<int32_t>(deadline - e.platform.tickMs());
    if (remaining > 0) e.platform.sleepMs(static_cast<uint32_t>(remaining));
}

bool isPageEnd(int32_t wait) {
    return wait == WaitPageEnd || wait == WaitPageEndVoice || wait == WaitPageEndQuiet;
}

// Returns true when the pass ends without the common pacing step (auto mode paces itself).
bool scriptPass(Engine& e, uint32_t t0) {
    LoopState& loop = e.loop;
    if (loop.StartPending) {
        startGame(e);
        loop.StartPending = false;
        return false;
    }
    if (loop.BusyEffect) return false;
    e.random.next();
    if (loop.QuitRequested) {
        closeMainWindow(e);
        if (loop.WindowClosed) return true;
    }
    if (loop.Skipping) {
        if (isPageEnd(loop.TextWait)) clearMessageWindow(e);
        loop.TextWait = WaitNone;
    }
    if (loop.SelectActive != 0 || loop.WaitTicks != 0 || loop.VoiceWait || loop.TextWait != WaitNone)
        return false;
    if (loop.SleepPasses != 0) {
        if (loop.SleepPasses > 0) --loop.SleepPasses;
        return false;
    }
    if (e.script.ScriptActive) StepScript(e);
    if (e.vars.S[26] != 0) {
        sleepUntil(e, t0 + 15 + 5 * static_cast<uint32_t>(e.vars.S[26]));
        return true;
    }
    return false;
}

// The run must end by itself: its time is up (the headless limit on the virtual clock,
// or --run-ms on any platform's tick counter), or a termination signal arrived (the
// ports report it through runTimeOver).
bool runTimeIsOver(Engine& e) {
    if (e.platform.runTimeOver()) return true;
    return e.options.runLimitMs != 0 && e.platform.tickMs() - e.startTickMs >= e.options.runLimitMs;
}

}  // namespace

void AppIdle(Engine& e) {
    LoopState& loop = e.loop;
    uint32_t t0 = e.platform.tickMs();
    if (loop.ClickDebounce > 0) --loop.ClickDebounce;
    if (!loop.BacklogOpen && loop.ConfirmKind == 0) {
        switch (loop.EngineMode) {
        case ModeTraining: trainingPass(e); break;
        case ModeViewer: viewerPass(e); break;
        case ModeScript:
            if (scriptPass(e, t0)) return;
            break;
        default: break;
        }
    }
    sleepUntil(e, t0 + 30);
}

void Timer1Timer(Engine& e) {
    LoopState& loop = e.loop;
    loop.TickCount += 1;
    soundTick(e);
    if (loop.EngineMode == ModeRecollection) {
        recollectionTick(e);
        return;
    }
    if (loop.EngineMode == ModeCardBattle) return;
    if (loop.BacklogOpen || loop.BusyEffect || loop.EngineMode != ModeScript) return;
    if (loop.SelectActive != 0 && loop.ConfirmKind == 0) return;
    bool voicePlaying = IsVoicePlaying(e);
    if (!voicePlaying) loop.VoiceWait = false;
    if (loop.WaitTicks != 0) {
        --loop.WaitTicks;
        return;
    }
    if (loop.PendingPaintAction > 0) {
        if (--loop.PendingPaintAction == 0) commandMusic(e, std::to_string(loop.PendingMusicTrack).c_str());
    }
    if (loop.TextWait == WaitNone) return;
    if (e.vars.S[26] == 0) {
        if (loop.TextWait != WaitPageEndQuiet) animateClickIcon(e);
        return;
    }
    if (loop.AutoTicks != 0) {
        --loop.AutoTicks;
        if (loop.AutoTicks == 0 && voicePlaying) loop.AutoTicks = 1;
    } else if (voicePlaying) {
        loop.AutoTicks = 1;
    }
    if (loop.AutoTicks != 0) return;
    if (isPageEnd(loop.TextWait) && e.text.WindowShown) clearMessageWindow(e);
    loop.TextWait = WaitNone;
}

void PBPaint(Engine& e) {
    if (e.loop.EngineMode == ModeTraining) {
        drawTrainingScreen(e);
    } else {
        // The hidden-window view shows the scene without the message window.
        const Image& layer = e.loop.EngineMode == ModeWindowHidden ? e.SceneBuffer : e.ScreenBuffer;
        e.platform.copyToPictureArea(layer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
    }
    e.platform.refresh();
    ApplyVolumes(e);
}

void processPendingEvents(Engine& e) {
    InputEvent event;
    while (!e.loop.WindowClosed && e.platform.nextEvent(event)) dispatchInput(e, event);
    if (runTimeIsOver(e) && !e.loop.QuitRequested) {
        // The run is over: close as a confirmed quit does, at once and without asking,
        // ending any running effect.
        e.loop.QuitRequested = true;
        if (e.loop.EffectInterruptible) e.loop.InterruptRequest = 1;
    }
    runDueTimerTick(e);
}

void runDueTimerTick(Engine& e) {
    uint32_t now = e.platform.tickMs();
    if (static_cast<int32_t>(now - e.nextTimerMs) < 0) return;
    // Like a window-system timer, a late tick fires once rather than catching up.
    e.nextTimerMs += TimerPeriodMs;
    if (static_cast<int32_t>(now - e.nextTimerMs) >= 0) e.nextTimerMs = now + TimerPeriodMs;
    Timer1Timer(e);
}

void runPass(Engine& e) {
    processPendingEvents(e);
    if (e.loop.WindowClosed) return;
    // An effect started by the input or the timer may have put off a close request.
    askDeferredQuit(e);
    const LoopState& loop = e.loop;
    const bool passActsOnQuit =
        loop.EngineMode == ModeScript && !loop.BacklogOpen && !loop.BusyEffect && loop.ConfirmKind == 0;
    if (loop.QuitRequested && !passActsOnQuit) {
        // Outside the script pass (another mode, the backlog, the panic picture, a
        // question) nothing acts on the quit; close directly.
        closeMainWindow(e);
        return;
    }
    AppIdle(e);
    if (e.pictureAreaChanged) {
        e.pictureAreaChanged = false;
        e.platform.refresh();
    }
}

void runMainLoop(Engine& e) {
    while (!e.loop.WindowClosed) runPass(e);
}

void scriptChangeReset(Engine& e) {
    LoopState& loop = e.loop;
    loop.CharDelay = 1;
    loop.ClickThrough = false;
    loop.TextWait = WaitNone;
    loop.WaitTicks = 0;
    loop.SelectActive = 0;
    e.text.TextRow = 0;
    e.text.TextColumn = 0;
}

void computeAutoWait(Engine& e) {
    int32_t speed = e.vars.S[26];
    // Speeds are 0..9; a script that stores 20 or more must not divide by zero.
    int32_t divisor = 20 - speed > 0 ? 20 - speed : 1;
    e.loop.AutoTicks = e.text.PageCharCount / divisor + 2 * speed + 2;
}

}  // namespace orv
