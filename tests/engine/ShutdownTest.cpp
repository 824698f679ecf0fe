// Closing the main window: the quit question and its answers, a close during an
// interruptible effect, the global data every close writes, and a failed start-up
// check that leaves it alone.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/StateDump.h"
#include "graphics/Transitions.h"
#include "persistence/GlobalData.h"
#include "platform/Files.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

const std::string QuitQuestion = "message 確認: ゲームを終了しますか？";

int questionsAsked(const Engine& e) { return int(std::count(e.Log.begin(), e.Log.end(), QuitQuestion)); }

// The dump of a run, with the quit questions taken out of its log.
nlohmann::json dumpWithoutQuestions(const Engine& e) {
    nlohmann::json dump = nlohmann::json::parse(stateDumpJson(e));
    nlohmann::json log = nlohmann::json::array();
    for (const auto& entry : dump["Log"])
        if (entry != QuitQuestion) log.push_back(entry);
    dump["Log"] = log;
    return dump;
}

// Whether "save0.dat" of the running game's directory holds global flag E`flag`.
bool diskHoldsEFlag(int flag) {
    auto bytes = readWholeFile(GlobalDataFileName);
    return bytes && bytes->size() == size_t(GlobalDataFileSize) &&
           ((*bytes)[EFlagsBlockOffset + flag / 8] >> (flag % 8) & 1) != 0;
}

TEST(Shutdown, ACloseAnsweredCancelLeavesTheRunAsItWas) {
    struct Case {
        const char* name;
        Scripts scripts;
    } cases[] = {
        {"a page waiting for a click", {{"main", "!V001=3\n一頁目\n\\\n二頁目\n\\\n"}}},
        {"a page being typed", {{"main", "あいうえおかきくけこさしすせそたちつてと\n\\\n"}}},
        {"a game whose script never started", {{"other", "x\n"}}},
    };
    for (const Case& k : cases) {
        TestGame game(k.scripts);
        EngineRun plain(game);
        plain.runMs(2000);
        EngineRun closed(game, "100 close\n100 answer cancel\n900 close\n900 answer cancel\n");
        closed.runMs(2000);
        EXPECT_EQ(questionsAsked(*closed.engine), 2) << k.name;
        EXPECT_FALSE(closed.engine->loop.WindowClosed) << k.name;
        EXPECT_EQ(dumpWithoutQuestions(*closed.engine), dumpWithoutQuestions(*plain.engine)) << k.name;
    }
}

// Each effect starts at the second pass (30 ms) and is still running at 300 ms.
TEST(Shutdown, ACloseDuringAnInterruptibleEffectIsAskedOnceWhenTheEffectEnds) {
    struct Case {
        const char* name;
        std::string script;            // the effects, then the rest of the script
        std::vector<std::string> log;  // up to the question
    } cases[] = {
        {"a transition of gra", "*gra Sg00 9\n", {"transition 9", QuitQuestion}},
        {"a transition of bg, before another", "*bg Sg00 9\n*gra S0g0 9\n", {"transition 9", QuitQuestion}},
        {"the fade of win_close", "*win_open\n*win_close\n", {QuitQuestion}},
    };
    for (const Case& k : cases)
        for (bool ok : {false, true}) {
            const std::string name = std::string(k.name) + (ok ? ", OK" : ", Cancel");
            TestGame game(Scripts{{"main", k.script + "!V002=7\nおわり\n\\\n"}});
            EngineRun run(game, std::string("300 close\n300 answer ") + (ok ? "ok" : "cancel") + "\n");
            run.runMs(5000);
            const Engine& e = *run.engine;
            EXPECT_EQ(questionsAsked(e), 1) << name;
            auto question = std::find(e.Log.begin(), e.Log.end(), QuitQuestion);
            std::vector<std::string> upToQuestion(e.Log.begin(), question == e.Log.end() ? question : question + 1);
            EXPECT_EQ(upToQuestion, k.log) << name;
            EXPECT_EQ(e.loop.WindowClosed, ok) << name;
            EXPECT_EQ(e.vars.V[2], ok ? 0 : 7) << name << ": OK closes before the script goes on";
            EXPECT_EQ(e.loop.CloseDeferred, false) << name;
        }
}

// Effects also run outside the script's commands (a page cleared by a click or by auto
// mode, a game loaded from the menu): their close request is asked on the loop's next turn.
TEST(Shutdown, ACloseDuringAnEffectOutsideTheScriptIsAskedOnTheNextTurn) {
    TestGame game(Scripts{{"main", "一頁目\n\\\n二頁目\n\\\n"}});
    EngineRun run(game, "1100 close\n1100 answer cancel\n");
    run.runMs(1000);
    Engine& e = *run.engine;
    ASSERT_NE(e.loop.TextWait, WaitNone);
    crossfade(e, 1);  // 440 ms
    EXPECT_EQ(questionsAsked(e), 0) << "not while the effect runs";
    EXPECT_TRUE(e.loop.CloseDeferred);
    run.passes(1);
    EXPECT_EQ(questionsAsked(e), 1);
    EXPECT_FALSE(e.loop.CloseDeferred);
    run.runMs(1000);
    EXPECT_EQ(questionsAsked(e), 1) << "asked once";
    EXPECT_FALSE(e.loop.WindowClosed);
}

TEST(Shutdown, EveryCloseWritesTheGlobalData) {
    struct Case {
        const char* name;
        std::string script;  // sets E005 after start-up has written the file without it
        std::string input;
        uint32_t runLimitMs;
    } cases[] = {
        {"the close box, confirmed", "!E005=1\nあ\n\\\n", "500 close\n500 answer ok\n", 0},
        {"exitgame, confirmed", "!E005=1\n*exitgame\n", "0 answer ok\n", 0},
        {"a quit confirmed after a transition", "!E005=1\n*gra Sg00 9\nあ\n\\\n", "300 close\n300 answer ok\n", 0},
        {"the run's time limit", "!E005=1\nあ\n\\\n", "", 1000},
    };
    for (const Case& k : cases) {
        TestGame game(Scripts{{"main", k.script}});
        EngineRun run(game, k.input);
        run.platform.setRunLimitMs(k.runLimitMs);
        run.runMs(3000);
        EXPECT_TRUE(run.engine->loop.WindowClosed) << k.name;
        EXPECT_TRUE(diskHoldsEFlag(5)) << k.name;
    }
}

TEST(Shutdown, AFailedStartUpCheckLeavesTheGlobalDataAlone) {
    struct Case {
        const char* name;
        void (*breakInstallation)(const TestGame&);
        std::string message;
    } cases[] = {
        {"no installation value",
         [](const TestGame& game) {
             SettingsStore(game.configDir).writeText("Software\\VORNHALDE", "KORDAVEN", "CDDir", "NULL");
         },
         "message Warning: 先にセットアップを実行してください。"},
        {"no data archive", [](const TestGame& game) { std::filesystem::remove(game.dir + "/qv_data.kvt"); },
         "message Error!: ゲームデータを読み込めません。"},
    };
    for (const Case& k : cases) {
        TestGame game(Scripts{{"main", "!E005=1\nあ\n\\\n"}});
        const std::vector<uint8_t> earlier = {'o', 'l', 'd'};
        ASSERT_TRUE(writeFileAtomic(game.dir + "/" + GlobalDataFileName, earlier));
        k.breakInstallation(game);
        {
            EngineRun run(game);
            run.runMs(1000);
            EXPECT_TRUE(run.engine->loop.WindowClosed) << k.name;
            EXPECT_EQ(run.engine->Log, std::vector<std::string>{k.message}) << k.name << ": no quit question";
        }
        EXPECT_EQ(readWholeFile(game.dir + "/" + GlobalDataFileName), earlier) << k.name;
        EXPECT_FALSE(fileExists(game.dir + "/" + RecordSlotsFileName)) << k.name;
        EXPECT_FALSE(fileExists(game.dir + "/" + GlobalDataFileName + DamagedFileSuffix)) << k.name;
    }
}

}  // namespace
}  // namespace orv::test
