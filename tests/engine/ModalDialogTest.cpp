// Every modal dialog as a port with a window shows it: the dump names the open dialog,
// the log records its opening, and the game stands still behind it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/MainLoop.h"
#include "engine/StateDump.h"
#include "engine/Startup.h"
#include "persistence/Persistence.h"
#include "platform/DialogModel.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// A port that looks at the engine while it shows a dialog, then closes it unchanged.
class LookingPort : public HeadlessPlatform {
public:
    bool runModalDialog(DialogModel& model) override {
        const nlohmann::json dump = nlohmann::json::parse(stateDumpJson(*engine));
        shownTitle = dump["DialogTitle"];
        scriptActive = dump["ScriptActive"];
        busy = engine->loop.BusyEffect;
        model.close();
        return true;
    }
    Engine* engine = nullptr;
    std::string shownTitle;
    bool scriptActive = true, busy = false;
};

TEST(ModalDialog, TheOpenDialogIsNamedInTheDumpAndLoggedAndHoldsTheGame) {
    const struct {
        const char* title;
        void (*open)(Engine&);
        bool scriptStops;
    } cases[] = {
        {"セーブ", openSaveScreen, true},
        {"ロード", openLoadScreen, true},
        {"設定", runSettingsDialog, false},  // the menu's settings leave the script to the gate
    };
    for (const auto& c : cases) {
        TestGame game(Scripts{{"main", "一頁目\n\\\n"}});
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(game.dir);
        {
            LookingPort port;
            EngineOptions options;
            options.configDir = game.configDir;
            options.seeded = true;
            Engine e(port, options);
            port.engine = &e;
            ASSERT_TRUE(FormCreate(e));
            for (int pass = 0; pass < 50 && e.loop.TextWait == WaitNone; ++pass) runPass(e);
            c.open(e);
            EXPECT_EQ(port.shownTitle, c.title);
            EXPECT_EQ(port.scriptActive, !c.scriptStops) << c.title;
            EXPECT_TRUE(port.busy) << c.title;
            EXPECT_FALSE(e.loop.BusyEffect) << c.title;
            EXPECT_TRUE(e.script.ScriptActive) << c.title << ": the script goes on as it was";
            EXPECT_EQ(nlohmann::json::parse(stateDumpJson(e))["DialogTitle"], "") << c.title;
            EXPECT_EQ(e.Log.back(), std::string("dialog ") + c.title);
        }
        std::filesystem::current_path(previous);
    }
}

}  // namespace
}  // namespace orv::test
