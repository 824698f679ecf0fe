/*
 * Runs small scripts through the engine to pin down how control moves between lines, labels and
 * scripts, how brace blocks choose a case, and how command words are recognised. Most tests run
 * until the script waits for text at a line with = and then read the variables that the lines on
 * the way have set. Which assignments happened tells which path was taken; call depth and script
 * names show what a jump left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "script/Script.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// Runs "main" (and the other scripts) until the first text wait and returns the run.
std::unique_ptr<EngineRun> runUntilWait(TestGame& game, std::function<void(Engine&)> setUp = nullptr) {
    auto run = std::make_unique<EngineRun>(game);
    run->passes(1);
    // The setup comes after the first pass and before the script is run to its wait, so the
    // selectors, strings and flags it writes are there when the commands read them.
    if (setUp) setUp(*run->engine);
    run->untilTextWait(20000);
    return run;
}

TEST(Jumps, GoFindsTheFirstOfADuplicatedLabelWithoutRegardToCase) {
    TestGame game(Scripts{{"main", "*go Here\n:here\n!V001=1\n=\n:HERE\n!V001=2\n=\n"}});
    auto run = runUntilWait(game);
    EXPECT_EQ(run->engine->vars.V[1], 1);
}

TEST(Jumps, AMissingLabelLeavesTheScriptWhereItWas) {
    TestGame game(Scripts{{"main", "*go nowhere\n!V001=3\n=\n"}});
    auto run = runUntilWait(game);
    EXPECT_EQ(run->engine->vars.V[1], 3);
}

TEST(Jumps, CallAndReturnWithAndWithoutEnd) {
    // The called script has no *end, so running off its last line has to return as well. It adds 1
    // to V001 on each call, and the copies 1 and 2 show that both calls came back to the line
    // after them.
    TestGame game(Scripts{{"main", "*call sub\n!V002=V001\n*call sub\n!V003=V001\n=\n"},
                          {"sub", "!V001=V001+1\n"}});
    auto run = runUntilWait(game);
    EXPECT_EQ(run->engine->vars.V[2], 1);
    EXPECT_EQ(run->engine->vars.V[3], 2);
    EXPECT_EQ(run->engine->script.CallDepth, 0);
    EXPECT_EQ(run->engine->script.CurrentScriptName, "main");
}

TEST(Jumps, AFailedCallLeavesTheDepthSoEndPopsNothing) {
    // The failed call must not leave an entry on the stack. If it did, *end would pop it and jump;
    // with the stack empty *end does nothing and V002 is set.
    TestGame game(Scripts{{"main", "*call missing\n!V001=1\n*end\n!V002=1\n=\n"}});
    auto run = runUntilWait(game);
    EXPECT_EQ(run->engine->script.CallDepth, 0);
    EXPECT_EQ(run->engine->vars.V[1], 1);
    EXPECT_EQ(run->engine->vars.V[2], 1);
    EXPECT_EQ(run->engine->script.LoadedScriptName, "MAIN");
    EXPECT_EQ(run->engine->script.CurrentScriptName, "main");
}

TEST(Jumps, CallWithALabelAndEndReturnsAfterTheCall) {
    // Starting at :two skips the first body, so a result of 1 would mean that the label was
    // ignored.
    TestGame game(Scripts{{"main", "*call sub:two\n!V002=V001\n=\n"},
                          {"sub", "!V001=1\n*end\n:two\n!V001=2\n*end\n"}});
    auto run = runUntilWait(game);
    EXPECT_EQ(run->engine->vars.V[2], 2);
}

TEST(Jumps, CallThroughTheHeroNameVariable) {
    TestGame game(Scripts{{"main", "*call $0\n!V002=V001\n=\n"}, {"hero", "!V001=5\n*end\n"}});
    auto run = runUntilWait(game, [](Engine& e) { e.script.StringVar[0] = "hero"; });
    EXPECT_EQ(run->engine->vars.V[2], 5);
}

TEST(Jumps, AFullCallStackRefusesTheCallAndGoesOn) {
    // The script calls itself while V001 is below 20, but the stack holds nine calls. The ninth
    // entry makes V001 9, the next call is refused, and the line after it copies 9 to V002.
    TestGame game(Scripts{{"main", "*call deep\n=\n"},
                          {"deep", "!V001=V001+1\n*if (V001<20) *call deep\n!V002=V001\n=\n"}});
    auto run = runUntilWait(game);
    EXPECT_EQ(run->engine->script.CallDepth, 9);
    EXPECT_EQ(run->engine->vars.V[1], 9);
    EXPECT_EQ(run->engine->vars.V[2], 9);
}

TEST(Jumps, ChainWithALabelOrABlank) {
    TestGame colon(Scripts{{"main", "*call mid\n=\n"}, {"mid", "*chain next:b\n"},
                           {"next", "!V001=1\n=\n:b\n!V001=2\n=\n"}});
    auto run = runUntilWait(colon);
    EXPECT_EQ(run->engine->vars.V[1], 2);
    EXPECT_EQ(run->engine->script.CallDepth, 0);  // chaining abandons the call stack
    EXPECT_EQ(run->engine->script.CurrentScriptName, "next");

    // Only a colon introduces a label here. After a blank the b is ignored and next starts at its
    // top, giving 1.
    TestGame blank(Scripts{{"main", "*chain next b\n"}, {"next", "!V001=1\n=\n:b\n!V001=2\n=\n"}});
    run = runUntilWait(blank);
    EXPECT_EQ(run->engine->vars.V[1], 1);
}

TEST(Jumps, ChainToAMissingScriptKeepsTheCurrentOneAtItsLabel) {
    // The label search finds the first ":b" anywhere, so the label line stands first.
    TestGame game(Scripts{{"main", "*go start\n:b\n!V001=2\n=\n:start\n*chain nothing:b\n!V001=1\n=\n"}});
    auto run = runUntilWait(game);
    EXPECT_EQ(run->engine->vars.V[1], 2);
    // The name changes to the requested script even though its text could not be loaded; the label
    // is then looked up in the text of main, which is still there.
    EXPECT_EQ(run->engine->script.CurrentScriptName, "nothing");
}

TEST(Jumps, ExitInACalledScriptEndsAViewerReplay) {
    TestGame game(Scripts{{"main", "*call sub\n=\n"}, {"sub", "*exit\n=\n"}});
    auto run = runUntilWait(game, [](Engine& e) { e.script.ReplayOrigin = 1; });
    // *exit ends the replay but does not unwind the call, so the depth stays at 1.
    EXPECT_EQ(run->engine->script.CallDepth, 1);
    EXPECT_EQ(run->engine->script.ReplayOrigin, 0);
}

TEST(Jumps, BacktoMarksItsLineAndEveryLoadClearsTheMark) {
    TestGame game(Scripts{{"main", "!V001=1\n*backto\n=\n"}});
    auto run = runUntilWait(game);
    // The mark is the byte offset of the *backto line itself: !V001=1 and its line end take 8
    // bytes.
    EXPECT_EQ(run->engine->vars.S[10], 8);
    LoadScript(*run->engine, "main", 1);
    EXPECT_EQ(run->engine->vars.S[10], 0);
}

// Cases count from 0. A selector outside them, such as 5 or -1, runs no case and leaves V001 at 0,
// yet the script still goes on behind the block.
TEST(Blocks, CjmpSelectsACase) {
    const std::string script =
        "*cjmp V009\n{\n!V001=10\n{\n!V001=11\n{\n!V001=12\n}\n!V002=1\n=\n";
    struct Case {
        int32_t selector;
        int32_t expected;
    } cases[] = {{0, 10}, {1, 11}, {2, 12}, {5, 0}, {-1, 0}};
    for (const Case& c : cases) {
        TestGame game(Scripts{{"main", script}});
        auto run = runUntilWait(game, [&](Engine& e) { e.vars.V[9] = c.selector; });
        EXPECT_EQ(run->engine->vars.V[1], c.expected) << "selector " << c.selector;
        EXPECT_EQ(run->engine->vars.V[2], 1) << "selector " << c.selector;
    }
}

TEST(Blocks, CjmpWithoutArgumentUsesS006) {
    TestGame game(Scripts{{"main", "*cjmp\n{\n!V001=10\n{\n!V001=11\n}\n=\n"}});
    auto run = runUntilWait(game, [](Engine& e) { e.vars.S[6] = 1; });
    EXPECT_EQ(run->engine->vars.V[1], 11);
}

TEST(Blocks, SwitchTakesTheFirstTrueCaseOrTheDefault) {
    // The bare brace carries no condition and serves as the default, so it stands last: cases are
    // tried in order and the first match wins.
    const std::string script =
        "*switch\n{(V009==1)\n!V001=1\n{(V009==2)\n!V001=2\n{\n!V001=9\n}\n!V002=1\n=\n";
    struct Case {
        int32_t value;
        int32_t expected;
    } cases[] = {{1, 1}, {2, 2}, {3, 9}};
    for (const Case& c : cases) {
        TestGame game(Scripts{{"main", script}});
        auto run = runUntilWait(game, [&](Engine& e) { e.vars.V[9] = c.value; });
        EXPECT_EQ(run->engine->vars.V[1], c.expected) << "value " << c.value;
        EXPECT_EQ(run->engine->vars.V[2], 1);
    }
    // Without a default and with V009 at 0, nothing matches and the whole block is skipped.
    TestGame noDefault(Scripts{{"main", "*switch\n{(V009==1)\n!V001=1\n}\n!V002=1\n=\n"}});
    auto run = runUntilWait(noDefault);
    EXPECT_EQ(run->engine->vars.V[1], 0);
    EXPECT_EQ(run->engine->vars.V[2], 1);
}

// The name after each brace tells which switch it belongs to. In the case 0,1 the outer condition
// fails while the inner one would hold, so 99 shows that the search for the next outer case passed
// over the inner block instead of entering it.
TEST(Blocks, NamedSwitchNests) {
    const std::string script =
        "*switch outer\n"
        "{:outer(V009==1)\n"
        "*switch inner\n{:inner(V008==1)\n!V001=11\n{:inner\n!V001=10\n}:inner\n"
        "{:outer\n!V001=99\n"
        "}:outer\n!V002=1\n=\n";
    struct Case {
        int32_t outer, inner, expected;
    } cases[] = {{1, 1, 11}, {1, 0, 10}, {0, 1, 99}};
    for (const Case& c : cases) {
        TestGame game(Scripts{{"main", script}});
        auto run = runUntilWait(game, [&](Engine& e) {
            e.vars.V[9] = c.outer;
            e.vars.V[8] = c.inner;
        });
        EXPECT_EQ(run->engine->vars.V[1], c.expected) << c.outer << "," << c.inner;
        EXPECT_EQ(run->engine->vars.V[2], 1);
    }
}

// A longer word has to be tried before a shorter one that begins it, or EXITGAME would be taken
// for exit. Some keywords need a blank behind them: go x matches while gox does not, and se x
// stays apart from seloop. Others, such as training, match whatever follows.
TEST(Commands, KeywordsMatchByPrefixInTableOrder) {
    struct Case {
        const char* text;
        int opcode;
    } cases[] = {
        {"EXITGAME", 49}, {"exitgamex", 49}, {"exit", 52}, {"end", 15},  {"gra bg", 0},
        {"grab", -1},     {"se x", 46},      {"seloop x", 47}, {"seoff", 48}, {"anim x", 40},
        {"training 1", 63}, {"trainingx", 63}, {"go x", 3}, {"gox", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchCommand(reinterpret_cast<const uint8_t*>(c.text)), c.opcode) << c.text;
}

TEST(Commands, MovieReturnAndTitleGoOnInTheSamePass) {
    TestGame game(Scripts{{"main", "*movie x\n*return x\n*title x\n*frobnicate\n!V001=1\n=\n"}});
    EngineRun run(game);
    // Two passes are all the script gets, so a command that held it up for further passes would
    // leave V001 at 0. The unknown word has to be skipped in the same way.
    run.passes(2);
    EXPECT_EQ(run.engine->vars.V[1], 1);
}

// V and F are cleared for the new scene while T flags survive. The command also sets S151 to 1,
// the value under which picks are recorded, and notes the script as the start of the scene.
TEST(Commands, RecClearsTheSceneVariables) {
    TestGame game(Scripts{{"main", "!V001=1;F001=1;T0001=1\n*rec\n=\n"}});
    auto run = runUntilWait(game);
    EXPECT_EQ(run->engine->vars.V[1], 0);
    EXPECT_FALSE(run->engine->vars.F.test(1));
    EXPECT_TRUE(run->engine->vars.T.test(1));
    EXPECT_EQ(run->engine->vars.S[151], 1);
    EXPECT_EQ(run->engine->script.SceneScriptName, "MAIN");
}

TEST(Commands, BreakStopsSkipAndAuto) {
    TestGame game(Scripts{{"main", "*break\n=\n"}});
    // All three start switched on, so the zeros below can only come from the command.
    auto run = runUntilWait(game, [](Engine& e) {
        e.loop.Skipping = true;
        e.vars.S[26] = 4;
        e.vars.S[60] = 1;
    });
    EXPECT_FALSE(run->engine->loop.Skipping);
    EXPECT_EQ(run->engine->vars.S[26], 0);
    EXPECT_EQ(run->engine->vars.S[60], 0);
}

}  // namespace
}  // namespace orv::test
