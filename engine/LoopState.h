// Engine modes, waits and gates shared by the main loop, the stepper and the input
// handlers.
#pragma once

#include <cstdint>

namespace orv {

enum EngineModeValue : int32_t {
    ModeScript = 0,
    ModeWindowHidden = 1,
    ModeEndRoll = 3,
    ModeTraining = 4,
    ModeSroll = 5,
    ModeViewer = 6,
    ModeScroll = 7,
    ModeRecollection = 8,
    ModePageRewind = 9,
    ModeCardBattle = 10,
    ModeStatusOverlay = 11,
};

enum TextWaitValue : int32_t {
    WaitNone = 0,
    WaitPageEnd = 1,
    WaitClick = 2,
    WaitPageEndVoice = 4,
    WaitPageEndQuiet = 5,
};

// What the toolbar buttons and the save/load menu items may do now.
struct ControlStates {
    bool panel = true;
    bool speedButton[4] = {true, true, true, true};  // "終了", "設定", "セーブ", "ロード"
    bool quickLoadItem = true;                       // N5
    bool quickSaveItem = true;                       // N8
    bool loadItem = true;                            // N9
    bool saveItem = true;                            // N10
};

struct LoopState {
    int32_t EngineMode = ModeScript;
    int32_t ConfirmKind = 0;
    bool BacklogOpen = false;
    int32_t SelectActive = 0;
    bool BusyEffect = false;
    bool EffectInterruptible = false;
    int32_t InterruptRequest = 0;
    bool QuitRequested = false;
    bool StartPending = false;
    // A close request came while an interruptible effect ran: the quit question waits
    // until the effect has ended. Kept apart from InterruptRequest, which the next
    // effect's start clears.
    bool CloseDeferred = false;
    // A start-up check failed (no installation value, no data archive): the window only
    // closes, and the player's global data on disk stays as it was.
    bool StartupCheckFailed = false;

    int32_t TextWait = WaitNone;
    int32_t WaitTicks = 0;
    int32_t SleepPasses = 0;
    bool VoiceWait = false;
    int32_t AutoTicks = 0;
    int32_t CharDelay = 1;
    int32_t ClickDebounce = 0;
    bool ClickThrough = false;
    int32_t PendingPaintAction = 0;
    int32_t PendingMusicTrack = 0;
    int32_t TickCount = 0;
    bool Skipping = false;
    bool PopupOpen = false;      // the right-click menu is showing
    bool PanicShown = false;     // the panic picture covers the picture area
    bool OverlayActive = false;  // something owns the whole picture area; the toolbar is off
    bool WheelBusy = false;      // a wheel turn is being handled
    ControlStates controls;
    int32_t LastMouseX = 0;  // last pointer position over the picture area
    int32_t LastMouseY = 0;

    bool WindowClosed = false;  // the main window has closed; the loop ends
};

// The engine's one pseudo-random generator.
struct RandomGenerator {
    uint32_t state = 1;
    void seed(uint32_t value) { state = value; }
    // A value 0..32767.
    int32_t next() {
        state = state * 22695477u + 1u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

}  // namespace orv
