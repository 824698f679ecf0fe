/*
 * Calls the engine's mouse, key and menu handlers directly and checks the loop state, variables
 * and log entries they leave behind. InputFixture gives each test a new engine on a two-page
 * script, one pass into its run. Tests about a waiting page first call untilTextWait, since a
 * click only has a page to turn once the text stands. The handlers act at once, so results are
 * read right after the call; passes are run between clicks only where their spacing matters. The
 * choice list test brings its own script.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Input.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

int countLog(const Engine& e, const std::string& entry) {
    return static_cast<int>(std::count(e.Log.begin(), e.Log.end(), entry));
}

// `game` is declared before `run` because members are built in that order and the run is
// constructed from the game.
struct InputFixture : ::testing::Test {
    InputFixture() : game(Scripts{{"main", "あいうえお\n\\\nかきく\n\\\n"}}), run(game) { run.passes(1); }
    Engine& e() { return *run.engine; }
    TestGame game;
    EngineRun run;
};

// The second click comes 2 passes after the first and is dropped. Five more passes put the third 7
// after the first, outside the limit, so it counts.
TEST_F(InputFixture, TwoClicksWithinFivePassesOnAChoiceCountAsOne) {
    e().loop.SelectActive = 1;
    PBMouseDown(e(), MouseButton::Left, 100, 100);
    run.passes(2);
    PBMouseDown(e(), MouseButton::Left, 100, 100);
    EXPECT_EQ(countLog(e(), "call choiceClick"), 1);
    run.passes(5);
    PBMouseDown(e(), MouseButton::Left, 100, 100);
    EXPECT_EQ(countLog(e(), "call choiceClick"), 2);
}

TEST_F(InputFixture, AClickWhileSkippingOnlyStopsSkipping) {
    run.untilTextWait();
    e().loop.Skipping = true;
    PBMouseDown(e(), MouseButton::Left, 100, 100);
    EXPECT_FALSE(e().loop.Skipping);
    // The click is used up by ending the skip, so the page still waits for one of its own.
    EXPECT_EQ(e().loop.TextWait, WaitPageEnd);
}

TEST_F(InputFixture, RightClickOpensTheMenuAndASecondOneClosesIt) {
    PBMouseDown(e(), MouseButton::Right, 100, 100);
    EXPECT_TRUE(e().loop.PopupOpen);
    PBMouseDown(e(), MouseButton::Right, 100, 100);
    EXPECT_FALSE(e().loop.PopupOpen);
}

TEST_F(InputFixture, SwappedShiftAndCtrl) {
    e().settings.CsSwap = true;
    FormKeyDown(e(), Key::Shift);  // acts as Ctrl: skips while held
    EXPECT_TRUE(e().loop.Skipping);
    FormKeyUp(e(), Key::Shift);
    EXPECT_FALSE(e().loop.Skipping);
    FormKeyDown(e(), Key::Ctrl);  // acts as Shift: toggles auto
    EXPECT_EQ(e().vars.S[26], 4);
    FormKeyDown(e(), Key::Ctrl);
    EXPECT_EQ(e().vars.S[26], 0);
}

TEST_F(InputFixture, SaveLoadControlsFollowS000AndS028) {
    e().vars.S[28] = 1;
    e().vars.S[0] = 1;
    refreshSaveLoadControls(e());
    // A reference, so the checks after the second refresh see the new states.
    const ControlStates& c = e().loop.controls;
    EXPECT_FALSE(c.speedButton[2]);
    EXPECT_FALSE(c.quickSaveItem);
    EXPECT_FALSE(c.saveItem);
    EXPECT_TRUE(c.speedButton[3]);
    EXPECT_TRUE(c.loadItem);
    FormKeyPress(e(), Key::Letter, 'S');
    EXPECT_EQ(countLog(e(), "dialog セーブ"), 0);
    FormKeyPress(e(), Key::Letter, 'L');
    EXPECT_EQ(countLog(e(), "dialog ロード"), 1);
    menuCommand(e(), "N10");  // greyed: refused
    EXPECT_EQ(countLog(e(), "dialog セーブ"), 0);
    e().vars.S[0] = 0;
    e().vars.S[28] = 0;
    refreshSaveLoadControls(e());
    EXPECT_FALSE(c.speedButton[2]);  // no game in progress, nothing to save
    EXPECT_TRUE(c.speedButton[3]);
}

TEST_F(InputFixture, TheAutoSliderSetsTheSpeed) {
    struct Case {
        int y;
        int32_t speed;
    } cases[] = {{559, 9}, {490, 0}, {525, 5}};
    // The speed is set back to 3 before each click. None of the cases expects 3, so a click that
    // did nothing would fail.
    for (const Case& c : cases) {
        e().text.WindowShown = true;
        e().vars.S[26] = 3;
        PBMouseDown(e(), MouseButton::Left, 45, c.y);
        EXPECT_EQ(e().vars.S[26], c.speed) << "y " << c.y;
        EXPECT_EQ(e().vars.S[27], c.speed) << "y " << c.y;
    }
}

TEST_F(InputFixture, EnterIsALeftClickAtTheLastPointerPosition) {
    run.untilTextWait();
    ASSERT_EQ(e().loop.TextWait, WaitPageEnd);
    FormKeyPress(e(), Key::Enter, 0);
    EXPECT_EQ(e().loop.TextWait, WaitNone);
}

TEST_F(InputFixture, ScrollModeIgnoresClicks) {
    run.untilTextWait();
    e().loop.EngineMode = ModeScroll;
    PBMouseDown(e(), MouseButton::Left, 100, 100);
    EXPECT_EQ(e().loop.TextWait, WaitPageEnd);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

TEST(InputKeys, UpAndDownMoveThePointerThroughAChoiceList) {
    TestGame game(Scripts{{"main", "*select\n{一\n!V001=1\n{二\n!V001=2\n{三\n!V001=3\n}\n=\n"}});
    EngineRun run(game);
    run.passes(3);
    Engine& e = *run.engine;
    ASSERT_EQ(e.loop.SelectActive, 1);
    e.loop.LastMouseY = 0;  // over no option
    // Plates are 40 high and the list is centred on 234. With three options the top is 234 - 60 =
    // 174, and the plate centres lie at 194, 234 and 274.
    const int listTop = 234 - 20 * 3;
    struct Step {
        Key key;
        int option;
    } steps[] = {{Key::Down, 2}, {Key::Up, 1}, {Key::Up, 0}, {Key::Up, 0}, {Key::Down, 1}, {Key::Down, 2}, {Key::Down, 2}};
    // The steps run on from one another: Down from no option goes to the last, and at either end a
    // further key stays there instead of wrapping round.
    for (const Step& step : steps) {
        FormKeyDown(e, step.key);
        EXPECT_EQ(e.loop.LastMouseY, listTop + 40 * step.option + 20) << "option " << step.option;
    }
    // Level with the first plate but beside it, the pointer is on no option.
    PBMouseMove(e, 10, listTop + 20);
    FormKeyDown(e, Key::Down);
    EXPECT_EQ(e.loop.LastMouseY, listTop + 40 * 2 + 20) << "Down from no option goes to the last";
}

}  // namespace
}  // namespace orv::test
