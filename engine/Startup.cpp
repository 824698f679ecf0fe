/*
 * Takes the engine from an empty state to its first script in two stages. FormCreate runs before
 * the main loop: it reads the recorded installation folder into CDDir, and the start-up routine
 * then reads settings, opens the window and loads archives and global data. startGame follows from
 * inside the loop and loads the script `main`. A failed check does not stop the first stage; it
 * sets QuitRequested, which startGame turns into a close.
 */
#include "engine/Startup.h"

#include <ctime>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "graphics/Animation.h"
#include "graphics/Composition.h"
#include "graphics/FullScreen.h"
#include "graphics/PictureCommands.h"
#include "modes/Modes.h"
#include "persistence/Persistence.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "screens/Screens.h"
#include "screens/quickbar/QuickBar.h"
#include "script/Script.h"
#include "script/SelectionTree.h"
#include "sound/SoundCommands.h"
#include "text/MessageWindow.h"
#include "text/WindowImage.h"

namespace orv {

namespace {

constexpr const char* GameTitle = "Orvante";

// The message of a failed installation check; the window closes on the first pass.
void failStartupCheck(Engine& e, std::string_view text, std::string_view caption) {
    showMessage(e, text, caption, MessageIcon::Error, MessageButtons::Ok);
    // QuitRequested lets the close query pass without its question, and StartupCheckFailed keeps
    // FormDestroy from writing global data that was never read.
    e.loop.QuitRequested = true;
    e.loop.StartupCheckFailed = true;
}

bool startupRoutine(Engine& e) {
    // The tick is mixed into the clock time only; a seed from the options is used unchanged, so
    // its random sequence can be repeated.
    e.random.seed(e.options.seeded ? e.options.seed : static_cast<uint32_t>(std::time(nullptr)) ^ e.platform.tickMs());
    for (int i = 0; i < 200; ++i) e.vars.S[i] = 0;
    // The full-screen text level of a rewound page starts at its default; scripts may
    // change it.
    e.vars.S[8] = 8;
    if (!fileExists("qv_data.kvt")) failStartupCheck(e, "ゲームデータを読み込めません。", "Error!");
    // Has to follow the clearing of S, which would wipe the S values set here, and precede the
    // font and window calls, which use the settings.
    readSettings(e);
    initGlyphRenderer(e.glyphs, FontSpec{sjisToUtf8(e.settings.FontName), e.settings.FontSize, e.settings.FontBold});
    if (!e.platform.openWindow(GameTitle, e.settings.Left, e.settings.Top)) return false;
    initialiseScene(e);
    std::vector<std::string> problems;
    e.archives.loadAll(e.CDDir, &problems);
    // Archive problems are only reported as warnings; start-up goes on with what was loaded.
    for (const std::string& problem : problems) scriptWarning(e, problem);
    initialiseMessageWindow(e);
    loadQuickBarPictures(e);
    scriptChangeReset(e);
    e.vars.F.clear();
    e.vars.E.clear();
    // A run that only closes again must not touch the player's progress on disk: the
    // synchronisation would rewrite it.
    if (!e.loop.StartupCheckFailed) readGlobalData(e);
    refreshSaveLoadControls(e);
    e.loop.StartPending = true;
    initialiseObjectControl(e);
    buildViewerPictureList(e);
    loadFlashbackIndex(e);
    initialiseTrainingMode(e);
    loadSelectionTrees(e);
    // Counted from the end of loading, so the time spent above does not make the first tick due at
    // once.
    e.nextTimerMs = e.platform.tickMs() + TimerPeriodMs;
    return true;
}

}  // namespace

bool FormCreate(Engine& e) {
    e.startTickMs = e.platform.tickMs();
    e.loop.QuitRequested = false;
    // The default "NULL" stands for a missing entry and is compared as text below.
    e.CDDir = e.store.readText(SettingsKey, SettingsSection, "CDDir", "NULL");
    if (e.CDDir == "NULL") failStartupCheck(e, "先にセットアップを実行してください。", "Warning");
    if (!startupRoutine(e)) return false;
    e.platform.setWindowTitle(GameTitle);
    return true;
}

void startGame(Engine& e) {
    if (e.loop.QuitRequested) {
        closeMainWindow(e);
        return;
    }
    clearPictureArea(e);
    enterFullScreen(e, startupScreenMode(e, e.settings.SMode));
    refreshTextLayout(e);
    e.script.CallDepth = 0;
    e.script.CurrentScriptName = "main";
    // A missing `main` is no more than a warning: the sound output is still created and the loop
    // goes on.
    if (!LoadScript(e, "main", 1)) scriptWarning(e, "missing script 'main'");
    createSoundOutput(e);
}

}  // namespace orv
