// The toolbar and the two popup menus: which buttons and items the platform is given,
// shown and enabled, in which state, and which picks the engine takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "script/ChoiceFixture.h"
#include "script/Choices.h"

namespace orv::test {
namespace {

// One showPopupMenu call as it reached the platform. The items are copied, so the menu as shown
// can still be checked after the engine changes its state.
struct ShownMenu {
    int menu = 0;
    int x = 0, y = 0;
    std::vector<MenuItem> items;
};

// Records what the engine asks for instead of showing it. Each call appends, so front() is the
// toolbar given first and back() the latest toolbar or menu.
class MenuPlatform : public HeadlessPlatform {
public:
    void setToolbar(const std::vector<ToolbarButton>& buttons) override { toolbars.push_back(buttons); }
    void showPopupMenu(int menu, int x, int y, const std::vector<MenuItem>& items) override {
        menus.push_back({menu, x, y, items});
    }
    std::vector<std::vector<ToolbarButton>> toolbars;
    std::vector<ShownMenu> menus;
};

// Starts a game on a recording platform, so each case gets a fresh engine with its toolbar already
// set. toolbar() and items() turn the latest record into a string, one character a button or name,
// and need at least one call recorded, since they read back().
struct MenuRun {
    MenuRun() : game(Scripts{{"main", "Hello\n=\n"}, {"stitle", "Title\n=\n"}}), run(game) { run.start(); }
    Engine& e() { return *run.engine; }
    MenuPlatform& platform() { return run.platform; }
    // "1" for every enabled button of the toolbar last set, "0" for a greyed one.
    std::string toolbar() {
        std::string bits;
        for (const ToolbarButton& button : platform().toolbars.back()) bits += button.enabled ? '1' : '0';
        return bits;
    }
    // The last menu shown: for each of `names`, "1" enabled, "0" greyed, "-" hidden or absent.
    std::string items(const std::vector<std::string>& names) {
        std::string bits;
        for (const std::string& name : names) {
            const std::vector<MenuItem>& all = platform().menus.back().items;
            auto item = std::find_if(all.begin(), all.end(), [&](const MenuItem& i) { return i.name == name; });
            // The end check comes first, so a missing item is not dereferenced; absent and hidden
            // items both give '-', as the player sees neither.
            bits += item == all.end() || !item->visible ? '-' : item->enabled ? '1' : '0';
        }
        return bits;
    }
    bool logged(const std::string& entry) const {
        return std::find(run.engine->Log.begin(), run.engine->Log.end(), entry) != run.engine->Log.end();
    }
    // Declared before run, because members are built in this order and run is constructed from
    // game.
    ChoiceGame game;
    PlatformRun<MenuPlatform> run;
};

TEST(Menus, StartUpGivesTheToolbarItsFourButtons) {
    MenuRun run;
    ASSERT_FALSE(run.platform().toolbars.empty());
    const std::vector<ToolbarButton>& buttons = run.platform().toolbars.front();
    std::vector<std::string> names, captions;
    for (const ToolbarButton& button : buttons) {
        names.push_back(button.name);
        captions.push_back(button.caption);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"終了", "設定", "セーブ", "ロード"}));
}

// S000 bars saving at 1 and both saving and loading at 2 and 3; S028 at 0 also bars saving. In the
// toolbar string the third place is saving and the fourth loading, so 1101 greys saving alone. In
// the menu string N8 and N10 go with saving, N5 and N9 with loading, so the same state reads 1010.
// Another value of S000, such as 7, leaves the earlier state, but S028 still applies to it.
TEST(Menus, SaveAndLoadControlsFollowS000S028AndOverlays) {
    const std::vector<std::string> saveLoadItems = {"N5", "N8", "N9", "N10"};
    struct Case {
        const char* name;
        int32_t earlierS000;  // the state the controls were refreshed in before
        int32_t s000, s028;
        bool overlay;
        const char* toolbar;  // SpeedButton1..4
        const char* items;    // N5 N8 N9 N10 of the toolbar's menu; nullptr: it cannot open
    } cases[] = {
        {"all allowed", 2, 0, 1, false, "1111", "1111"},
        {"saving barred", 0, 1, 1, false, "1101", "1010"},
        {"both barred", 0, 2, 1, false, "1100", "0000"},
        {"both barred by 3", 0, 3, 1, false, "1100", "0000"},
        {"no game to save", 0, 0, 0, false, "1101", "1010"},
        {"an unknown value keeps what was barred", 2, 7, 1, false, "1100", "0000"},
        {"an unknown value keeps what was allowed", 0, 7, 1, false, "1111", "1111"},
        {"an unknown value with no game to save", 0, 7, 0, false, "1101", "1010"},
        {"an overlay greys everything", 0, 0, 1, true, "0000", nullptr},
    };
    for (const Case& k : cases) {
        MenuRun run;
        Engine& e = run.e();
        // The first refresh, with S028 at 1, leaves the state that an unknown S000 must keep; the
        // second applies the case itself.
        e.vars.S[0] = k.earlierS000;
        e.vars.S[28] = 1;
        refreshSaveLoadControls(e);
        e.vars.S[0] = k.s000;
        e.vars.S[28] = k.s028;
        e.loop.OverlayActive = k.overlay;
        refreshSaveLoadControls(e);
        EXPECT_EQ(run.toolbar(), k.toolbar) << k.name;
        // A greyed button must be ignored even though the command is sent straight to the engine,
        // so the count of shown menus is compared before and after.
        size_t shown = run.platform().menus.size();
        menuCommand(e, "SpeedButton1");
        if (!k.items) {
            EXPECT_EQ(run.platform().menus.size(), shown) << k.name << ": a greyed button opened its menu";
            continue;
        }
        ASSERT_EQ(run.platform().menus.size(), shown + 1) << k.name;
        EXPECT_EQ(run.platform().menus.back().menu, 1) << k.name;
        EXPECT_EQ(run.items(saveLoadItems), k.items) << k.name;
    }
}

TEST(Menus, AQuestionGreysTheToolbarUntilItCloses) {
    MenuRun run;
    Engine& e = run.e();
    // With S028 at 1 all four buttons are enabled first, so the change to 0000 and back is the
    // question's doing.
    e.vars.S[28] = 1;
    refreshSaveLoadControls(e);
    AskConfirm(e, 1);
    EXPECT_EQ(run.toolbar(), "0000");
    PBMouseDown(e, MouseButton::Left, 420, 200);  // on "いいえ"
    EXPECT_EQ(e.loop.ConfirmKind, 0);
    EXPECT_EQ(run.toolbar(), "1111");
}

TEST(Menus, TheReplayItemsShowDuringReplaysAndOnlyThenAct) {
    const std::vector<std::string> names = {"N1", "N2", "N4", "N13", "N6", "N7"};
    struct Case {
        const char* name;
        int32_t replayOrigin;
        const char* items;  // N1 N2 N4 N13 N6 N7
        bool sceneSkipEnds;  // "シーンスキップ" ends the replay
        bool endReplayEnds;  // "回想モード終了" ends it
    } cases[] = {
        {"normal play", 0, "--1111", false, false},
        {"a viewer replay", 1, "-11111", false, true},
        {"a recollection replay", 2, "111111", true, true},
    };
    for (const Case& k : cases) {
        for (const char* item : {"N1", "N2"}) {
            // A pick can end the replay, so every pair of case and item starts from its own game.
            MenuRun run;
            Engine& e = run.e();
            e.script.ReplayOrigin = k.replayOrigin;
            menuCommand(e, "SpeedButton1");
            ASSERT_FALSE(run.platform().menus.empty());
            EXPECT_EQ(run.items(names), k.items) << k.name;
            // The pick is sent even when the item is hidden: N1 in a viewer replay must leave
            // ReplayOrigin at 1, and only a recollection replay, at 2, is ended by it.
            menuCommand(e, item);
            const bool ends = std::string(item) == "N1" ? k.sceneSkipEnds : k.endReplayEnds;
            EXPECT_EQ(e.script.ReplayOrigin, ends ? 0 : k.replayOrigin) << k.name << ", " << item;
        }
    }
}

TEST(Menus, TheRightClickMenuShowsItsItemsAndEveryPickClosesIt) {
    for (const char* item : {"SM01", "SM02", "SM04", "SM05", "N17", "N18"}) {
        MenuRun run;
        Engine& e = run.e();
        e.settings.RcMode = 0;
        PBMouseMove(e, 300, 200);
        PBMouseDown(e, MouseButton::Right, 300, 200);
        ASSERT_TRUE(e.loop.PopupOpen) << item;
        ASSERT_FALSE(run.platform().menus.empty());
        const ShownMenu& menu = run.platform().menus.back();
        EXPECT_EQ(menu.menu, 3);
        EXPECT_EQ(menu.x, 316) << "16 pixels right of the pointer";
        EXPECT_EQ(menu.y, 200);
        EXPECT_EQ(run.items({"SM01", "SM02", "SM04", "SM05", "N17", "N18"}), "111111");
        menuCommand(e, item);
        EXPECT_FALSE(e.loop.PopupOpen) << item << " left the menu marked open";
    }
}

TEST(Menus, TheSettingsDialogLeavesTheScriptRunningOrStoppedAsItWas) {
    struct Case {
        const char* name;
        Scripts scripts;
    } cases[] = {
        {"a script waiting for a click", {{"main", "一頁目\n\\\n"}}},
        {"a game whose script never started", {{"other", "x\n"}}},
    };
    for (const Case& k : cases) {
        TestGame game(k.scripts);
        // Two runs of one game differ only in the dialog, opened at 100 ms and closed at 200 ms.
        // After 1000 ms the script must be active or not, and stand at the same position, just as
        // in the run without it.
        EngineRun plain(game);
        plain.runMs(1000);
        EngineRun withDialog(game, "100 dialog menu SpeedButton2\n200 dialog settings close\n");
        withDialog.runMs(1000);
        EXPECT_EQ(withDialog.engine->script.ScriptActive, plain.engine->script.ScriptActive) << k.name;
        EXPECT_EQ(withDialog.engine->script.ScriptPos, plain.engine->script.ScriptPos) << k.name;
    }
}

}  // namespace
}  // namespace orv::test
