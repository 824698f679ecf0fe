// The engine object: it owns every piece of engine state for the life of the process.
// Subsystems are files of operations on it, each in its own folder.
#pragma once

#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "archive/ArchiveSet.h"
#include "engine/LoopState.h"
#include "engine/Settings.h"
#include "graphics/FrameClock.h"
#include "graphics/Image.h"
#include "graphics/MotionState.h"
#include "graphics/SceneState.h"
#include "modes/battle/BattleState.h"
#include "modes/training/TrainingState.h"
#include "persistence/GlobalData.h"
#include "screens/endroll/EndRollState.h"
#include "screens/saveload/SaveLoadState.h"
#include "screens/recollection/RecollectionState.h"
#include "screens/viewer/ViewerState.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "screens/quickbar/QuickBarState.h"
#include "script/ChoiceState.h"
#include "script/ScriptState.h"
#include "script/Variables.h"
#include "sound/SoundState.h"
#include "text/Backlog.h"
#include "text/GlyphRenderer.h"
#include "text/TextPage.h"
#include "text/WindowState.h"

namespace orv {

struct EngineOptions {
    std::string configDir;
    bool warn = false;          // print script errors to stderr
    bool seeded = false;        // seed the generator with `seed` instead of the clock
    uint32_t seed = 0;
    uint32_t runLimitMs = 0;    // close by itself after this many milliseconds (0: never)
};

// Told of what a tool that plays the game by itself follows along a path (the route
// explorer); the engine plays the same whether one listens or not. Called on the
// engine's own thread.
struct EngineObserver {
    virtual ~EngineObserver() = default;
    // A script was loaded (upper-case name): target 1 the main buffer, 2 the auxiliary
    // one (definitions read as data).
    virtual void scriptLoaded(std::string_view name, int target) = 0;
    // The stepper reads the line of the main script that starts at `position`.
    virtual void lineRead(int32_t position) = 0;
    // A script error, as --warn would print it ("script NAME:LINE: what"), every time.
    virtual void scriptError(const std::string& text) = 0;
};

struct Engine {
    Engine(Platform& platform, EngineOptions options);

    Platform& platform;
    EngineOptions options;
    SettingsStore store;

    LoopState loop;
    RandomGenerator random;
    Settings settings;
    std::string CDDir = "NULL";

    ArchiveSet archives;
    ScriptState script;
    ChoiceState choices;
    Variables vars;
    TextPage text;
    WindowState window;
    GlyphRenderer glyphs;
    // Something was drawn to the picture area that the next refresh must show.
    bool pictureAreaChanged = false;
    Backlog backlog;
    BacklogViewState backlogView;
    QuickBarState quickBar;
    SoundState sound;
    GlobalProgress progress;  // viewer and recollection flags, record slots (kept in "save0.dat", "kaiso.dat")
    BattleRun battle;          // the card battle while it runs
    TrainingState training;   // the training screen, its panels and the status overlay
    ViewerState viewer;
    RecollectionState recollection;

    // The picture-area images, all 800x600. Whoever draws on the picture area draws into
    // ScreenBuffer and copies the changed rectangle to the visible area.
    Image BackgroundBuffer{PictureWidth, PictureHeight};
    Image SceneBuffer{PictureWidth, PictureHeight};
    Image ScreenBuffer{PictureWidth, PictureHeight};
    Image PreviousScreen{PictureWidth, PictureHeight};
    Image WorkBuffer{PictureWidth, PictureHeight};
    Image SpareBuffer{PictureWidth, PictureHeight};
    Image TextModeBuffer{PictureWidth, PictureHeight};
    SceneState scene;
    FrameClock frameClock;
    MotionState motion;  // objects, backdrop and the credits roll
    // The next presentation waits for a later one (set by `grb `, cleared by `gra `).
    bool HoldPresent = false;
    std::array<uint8_t, 1024> SaveReservedBlock{};  // kept in save slots only; nothing reads it

    uint32_t nextTimerMs = 0;  // when the 55 ms timer fires next
    uint32_t startTickMs = 0;  // the tick counter when the engine started

    // The modal dialog up now, null when none is (engine/ModalDialog.h).
    DialogModel* OpenDialog = nullptr;
    SaveLoadState saveLoad;  // what the save/load dialog keeps between openings
    EndRollState endRoll;    // the end roll running now, if one is

    // The engine's observable actions in order (UTF-8), reported by the state dump.
    std::vector<std::string> Log;
    // Each transition run and how long it took on the tick counter, for the state dump.
    std::vector<std::pair<int, uint32_t>> transitionTimes;
    // Each transition's frame with the largest share of its period: the number, the
    // drawing's microseconds (the present included) and the period in milliseconds.
    struct TransitionFrame {
        int number = 0;
        uint64_t workUs = 0;
        uint32_t periodMs = 0;
    };
    std::vector<TransitionFrame> transitionWorstFrames;
    // Script errors already reported with --warn, so that each is printed once.
    std::set<std::string> reportedWarnings;
    EngineObserver* observer = nullptr;  // null in play
};

// Records an observable action in the log.
void logAction(Engine& engine, std::string action);
// Records a call into an operation whose subsystem does not act yet: "call NAME ARG".
// `argument` is Shift-JIS script text.
void logCall(Engine& engine, const char* name, std::string_view argument = {});
// Reports a script error: silent unless --warn is on, then printed once to stderr with
// the running script's name and the current line's number.
void scriptWarning(Engine& engine, const std::string& message);
// Shows a message box (texts in UTF-8) and records it in the log.
MessageResult showMessage(Engine& engine, std::string_view text, std::string_view caption,
                          MessageIcon icon, MessageButtons buttons);

}  // namespace orv
