#include "engine/Startup.h"

#include <ctime>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "graphics/Composition.h"
#include "graphics/FullScreen.h"
#include "graphics/PictureCommands.h"
#include "modes/training/Training.h"
#include "persistence/Persistence.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "script/Script.h"
#include "script/SelectionTree.h"
#include "sound/SoundCommands.h"
#include "text/MessageWindow.h"
#include "text/WindowImage.h"

namespace orv {

namespace {

constexpr const char* GameTitle = "Orvante";

bool startupRoutine(Engine& e) {
    e.random.seed(e.options.seeded ? e.options.seed : static_cast<uint32_t>(std::time(nullptr)) ^ e.platform.tickMs());
    for (int i = 0; i < 200; ++i) e.vars.S[i] = 0;
    // The full-screen text level of a rewound page starts at its default; scripts may
    // change it.
    e.vars.S[8] = 8;
    if (!fileExists("qv_data.kvt")) {
        showMessage(e, "ゲームデータを読み込めません。", "Error!", MessageIcon::Error, MessageButtons::Ok);
        e.loop.QuitRequested = true;
    }
    readSettings(e);
    initGlyphRenderer(e.glyphs, FontSpec{sjisToUtf8(e.settings.FontName), e.settings.FontSize, e.settings.FontBold});
    if (!e.platform.openWindow(GameTitle, e.settings.Left, e.settings.Top)) return false;
    initialiseScene(e);
    std::vector<std::string> problems;
    e.archives.loadAll(e.CDDir, &problems);
    for (const std::string& problem : problems) scriptWarning(e, problem);
    initialiseMessageWindow(e);
    scriptChangeReset(e);
    e.vars.F.clear();
    e.vars.E.clear();
    readGlobalData(e);
    refreshSaveLoadControls(e);
    e.loop.StartPending = true;
    loadSelectionTrees(e);
    loadTrainingPictures(e);
    e.nextTimerMs = e.platform.tickMs() + TimerPeriodMs;
    return true;
}

}  // namespace

bool FormCreate(Engine& e) {
    e.startTickMs = e.platform.tickMs();
    e.loop.QuitRequested = false;
    e.CDDir = e.store.readText(SettingsKey, SettingsSection, "CDDir", "NULL");
    if (e.CDDir == "NULL") {
        showMessage(e, "先にセットアップを実行してください。", "Warning", MessageIcon::Error, MessageButtons::Ok);
        e.loop.QuitRequested = true;
    }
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
    if (!LoadScript(e, "main", 1)) scriptWarning(e, "missing script 'main'");
    createSoundOutput(e);
}

bool FormCloseQuery(Engine& e) {
    LoopState& loop = e.loop;
    if (loop.QuitRequested) return true;
    saveGlobalData(e);
    if (loop.EffectInterruptible) {
        loop.InterruptRequest = 2;
        return false;
    }
    if (loop.BusyEffect) return false;
    e.script.ScriptActive = false;
    MessageResult answer =
        showMessage(e, "ゲームを終了しますか？", "確認", MessageIcon::Question, MessageButtons::OkCancel);
    bool close = answer == MessageResult::Ok;
    if (close) loop.InterruptRequest = 1;
    e.script.ScriptActive = true;
    return close;
}

void FormDestroy(Engine& e) {
    // A quit confirmed during an effect closes without passing the close query, so the
    // global progress is saved here too: closing must never lose it.
    if (e.loop.QuitRequested) saveGlobalData(e);
    shutdownSound(e);
    leaveFullScreen(e);
}

void closeMainWindow(Engine& e) {
    if (e.loop.WindowClosed || !FormCloseQuery(e)) return;
    FormDestroy(e);
    e.loop.WindowClosed = true;
}

}  // namespace orv
