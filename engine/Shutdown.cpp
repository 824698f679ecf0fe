// Closing the main window: the close query with its quit question, the question put off
// until an interruptible effect has ended, and what is released at the end.
#include "engine/Engine.h"
#include "engine/Startup.h"
#include "graphics/FullScreen.h"
#include "graphics/PictureCommands.h"
#include "persistence/Persistence.h"
#include "screens/Screens.h"
#include "sound/SoundCommands.h"

namespace orv {

namespace {

// The quit question. Whatever the answer, the script is left running or not as it was:
// a close refused must not start a script that had stopped.
bool playerConfirmsQuit(Engine& e) {
    const bool wasActive = e.script.ScriptActive;
    e.script.ScriptActive = false;
    const bool ok = showMessage(e, "ゲームを終了しますか？", "確認", MessageIcon::Question, MessageButtons::OkCancel) ==
                    MessageResult::Ok;
    e.script.ScriptActive = wasActive;
    return ok;
}

}  // namespace

bool FormCloseQuery(Engine& e) {
    LoopState& loop = e.loop;
    // The engine's own closes (a confirmed quit, the run's end, a failed start-up check)
    // ask nothing; the global data is written as the window goes.
    if (loop.QuitRequested) return true;
    saveGlobalData(e);
    if (loop.EffectInterruptible) {
        loop.InterruptRequest = 2;
        loop.CloseDeferred = true;
        return false;
    }
    if (loop.BusyEffect) return false;
    pauseEndRoll(e, true);
    const bool close = playerConfirmsQuit(e);
    if (close) {
        loop.InterruptRequest = 1;
        stopEndRoll(e);
    }
    pauseEndRoll(e, false);
    if (loop.EngineMode == ModeSroll) finishSroll(e);
    return close;
}

bool askDeferredQuit(Engine& e) {
    LoopState& loop = e.loop;
    if (!loop.CloseDeferred || loop.BusyEffect) return false;
    loop.CloseDeferred = false;
    loop.InterruptRequest = 0;
    // The run may have come to its end meanwhile: it closes without asking.
    if (loop.QuitRequested || loop.WindowClosed) return true;
    // The question covers the picture area; what it covered comes back afterwards.
    savePictureArea(e);
    if (playerConfirmsQuit(e)) loop.QuitRequested = true;
    restorePictureArea(e);
    return true;
}

void FormDestroy(Engine& e) {
    // A close the engine starts itself passes the close query without writing the
    // global data; it is written here so that no close loses it. A run whose start-up
    // checks failed never read it, and leaves the files as they are.
    if (e.loop.QuitRequested && !e.loop.StartupCheckFailed) saveGlobalData(e);
    shutdownSound(e);
    leaveFullScreen(e);
}

void closeMainWindow(Engine& e) {
    if (e.loop.WindowClosed || !FormCloseQuery(e)) return;
    FormDestroy(e);
    e.loop.WindowClosed = true;
}

}  // namespace orv
