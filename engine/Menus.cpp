// The toolbar, the two popup menus and what their buttons and items do, and the
// save/load controls that S000, S028 and the overlays enable.
#include "engine/Menus.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Startup.h"
#include "persistence/Persistence.h"
#include "screens/Screens.h"
#include "script/Choices.h"
#include "sound/SoundCommands.h"
#include "text/BacklogView.h"

namespace orv {

namespace {

// The port compares, so the whole set goes over on every refresh: the first one gives
// it the captions, later ones the greyed look.
void showToolbar(Engine& e) {
    const ControlStates& c = e.loop.controls;
    static const char* const captions[4] = {"終了", "設定", "セーブ", "ロード"};
    std::vector<ToolbarButton> buttons;
    for (int i = 0; i < 4; ++i)
        buttons.push_back({"SpeedButton" + std::to_string(i + 1), captions[i], c.panel && c.speedButton[i]});
    e.platform.setToolbar(buttons);
}

// Skipping to the next scene only means something in the recollection's playlist; any
// replayed scene, from the viewer or the recollection, can be ended.
bool sceneSkipShown(const Engine& e) { return e.script.ReplayOrigin == 2; }
bool endReplayShown(const Engine& e) { return e.script.ReplayOrigin != 0; }

std::vector<MenuItem> toolbarMenuItems(const Engine& e) {
    const ControlStates& c = e.loop.controls;
    return {
        {"N1", "シーンスキップ", sceneSkipShown(e), true},
        {"N2", "回想モード終了", endReplayShown(e), true},
        {"N4", "バックログ", true, true},
        {"N5", "クイックロード", true, c.quickLoadItem},
        {"N8", "クイックセーブ", true, c.quickSaveItem},
        {"N9", "ロード", true, c.loadItem},
        {"N10", "セーブ", true, c.saveItem},
        {"N13", "設定", true, true},
        {"N6", "タイトルへ戻る", true, true},
        {"N7", "ゲーム終了", true, true},
    };
}

std::vector<MenuItem> rightClickMenuItems() {
    return {
        {"SM01", "オートプレイ", true, true},
        {"SM02", "メッセージスキップ", true, true},
        {"SM04", "テキストウィンドウ消去", true, true},
        {"SM05", "直前の音声を再生", true, true},
        {"N17", "タイトルへ戻る", true, true},
        {"N18", "ゲーム終了", true, true},
    };
}

bool inRightClickMenu(const std::string& name) {
    for (const MenuItem& item : rightClickMenuItems())
        if (item.name == name) return true;
    return false;
}

}  // namespace

void refreshSaveLoadControls(Engine& e) {
    ControlStates& c = e.loop.controls;
    if (e.loop.OverlayActive) {
        for (bool& button : c.speedButton) button = false;
        c.quickLoadItem = c.quickSaveItem = c.loadItem = c.saveItem = false;
        c.panel = false;
        showToolbar(e);
        return;
    }
    c.panel = c.speedButton[0] = c.speedButton[1] = true;
    auto setSave = [&](bool on) { c.speedButton[2] = c.quickSaveItem = c.saveItem = on; };
    auto setLoad = [&](bool on) { c.speedButton[3] = c.quickLoadItem = c.loadItem = on; };
    switch (e.vars.S[0]) {
    case 0: setSave(true); setLoad(true); break;
    case 1: setSave(false); setLoad(true); break;
    case 2:
    case 3: setSave(false); setLoad(false); break;
    default: break;
    }
    if (e.vars.S[28] == 0) setSave(false);
    // The viewer, the recollection screen and the scenes replayed from them are no game
    // to save or to load over.
    const int32_t mode = e.loop.EngineMode;
    if (e.script.ReplayOrigin != 0 || mode == ModeViewer || mode == ModeRecollection) {
        setSave(false);
        setLoad(false);
    }
    showToolbar(e);
}

void setOverlayActive(Engine& e, bool active) {
    e.loop.OverlayActive = active;
    refreshSaveLoadControls(e);
}

void showRightClickMenu(Engine& e, int x, int y) {
    logCall(e, "showPopupMenu", "PopupMenu3 " + std::to_string(x) + " " + std::to_string(y));
    e.platform.showPopupMenu(3, x, y, rightClickMenuItems());
}

namespace {

void settingsButton(Engine& e) {
    if (e.loop.BusyEffect) return;
    stopSkip(e);
    e.vars.S[26] = 0;
    PlaySound(e, "SSE07");
    e.loop.BusyEffect = true;
    // A script that had stopped stays stopped once the dialog has closed.
    const bool wasActive = e.script.ScriptActive;
    e.script.ScriptActive = false;
    runSettingsDialog(e);
    e.loop.BusyEffect = false;
    e.script.ScriptActive = wasActive;
}

// Both items end the replay through the screen that started it: the viewer's return
// record means nothing to a recollection scene, and the other way round.
void endReplay(Engine& e) {
    StopVoice(e);
    StopLoopEffect(e);
    if (e.script.ReplayOrigin == 2) endRecollectionReplay(e);
    else endViewerReplay(e);
}

using MenuAction = void (*)(Engine&);

const std::unordered_map<std::string, MenuAction>& menuActions() {
    static const std::unordered_map<std::string, MenuAction> actions = {
        {"SpeedButton1", [](Engine& e) {
             if (e.loop.BusyEffect) return;
             stopSkip(e);
             e.vars.S[26] = 0;
             logCall(e, "showPopupMenu", "PopupMenu1");
             // Just under the band at the window's left edge, where the button sits.
             e.platform.showPopupMenu(1, 4, 0, toolbarMenuItems(e));
         }},
        {"SpeedButton2", settingsButton},
        {"SpeedButton3", [](Engine& e) {
             if (e.loop.EffectInterruptible) return;
             PlaySound(e, "SSE05");
             openSaveScreen(e);
         }},
        {"SpeedButton4", [](Engine& e) {
             if (e.loop.EffectInterruptible) return;
             PlaySound(e, "SSE06");
             openLoadScreen(e);
         }},
        {"N6", [](Engine& e) { AskConfirm(e, 3); }},
        {"N17", [](Engine& e) { AskConfirm(e, 3); }},
        {"N7", closeMainWindow},
        {"N18", closeMainWindow},
        {"N1", endReplay},
        {"N2", endReplay},
        {"SM01", [](Engine& e) { autoOn(e); drawAutoBar(e); }},
        {"SM02", startSkip},
        {"N4", openBacklog},
        {"SM04", hideWindowView},
        {"SM05", replayLastVoice},
        {"N5", [](Engine& e) { AskConfirm(e, 1); }},
        {"N8", quickSave},
        {"N9", [](Engine& e) { PlaySound(e, "SSE06"); openLoadScreen(e); }},
        {"N10", [](Engine& e) { PlaySound(e, "SSE05"); openSaveScreen(e); }},
        {"N13", runSettingsDialog},
    };
    return actions;
}

// A pick of an item that is hidden or greyed is refused: it can only come from a menu
// that was shown before the state changed.
bool menuEnabled(const Engine& e, const std::string& name) {
    const ControlStates& c = e.loop.controls;
    if (name.rfind("SpeedButton", 0) == 0) return c.panel && c.speedButton[name.back() - '1'];
    if (name == "N1") return sceneSkipShown(e);
    if (name == "N2") return endReplayShown(e);
    if (name == "N5") return c.quickLoadItem;
    if (name == "N8") return c.quickSaveItem;
    if (name == "N9") return c.loadItem;
    if (name == "N10") return c.saveItem;
    return true;
}

}  // namespace

void menuCommand(Engine& e, const std::string& name) {
    auto found = menuActions().find(name);
    if (found == menuActions().end() || !menuEnabled(e, name)) return;
    if (inRightClickMenu(name)) e.loop.PopupOpen = false;
    found->second(e);
}

}  // namespace orv
