// The quick-button bar on a started engine: what lights under the pointer, what each
// button does by pointer and by its F-key, what the player may not use, the gauge, the
// page-rewind pair, and a sheet too small for its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "screens/Screens.h"
#include "screens/quickbar/QuickBarFixture.h"

namespace orv::test {
namespace {

TEST(QuickBar, TheButtonUnderThePointerLightsFromTheSheet) {
    BarRun v;
    Engine& e = v.e();
    for (const QuickButton& b : QuickButtons) {
        PBMouseMove(e, centreX(b.kind), centreY(b.kind));
        EXPECT_EQ(e.quickBar.HoveredButton, b.kind);
        EXPECT_EQ(e.vars.S[size_t(b.stateIndex)], 1) << b.kind;
        EXPECT_TRUE(v.showsButton(b, litColour(b.sheetColumn)));
        for (const QuickButton& other : QuickButtons)
            if (other.kind != b.kind) EXPECT_TRUE(v.showsPlain(other)) << "with " << b.kind << " lit";
        // The window image keeps the bar, so a page clear shows it as it is.
        EXPECT_EQ(colourAt(windowState(e).WindowImage, b.x + 1, b.y + 1), v.at(b.x + 1, 450 + b.y + 1));
    }
    // Below the bar's last row the screen stays as it was: the right panel copies only
    // the rows the bar has.
    EXPECT_EQ(v.at(770, 596), ScreenColour);

    PBMouseMove(e, 20, 460);
    EXPECT_EQ(e.vars.S[60], 1);
    PBMouseMove(e, 20, 485);  // between skip and auto
    EXPECT_EQ(e.quickBar.HoveredButton, 0);
    for (const QuickButton& b : QuickButtons) {
        EXPECT_EQ(e.vars.S[size_t(b.stateIndex)], 0) << b.kind;
        EXPECT_TRUE(v.showsPlain(b));
    }
}

TEST(QuickBar, AnOnButtonDrawsItsOnRows) {
    BarRun v;
    Engine& e = v.e();
    v.click(centreX(1), centreY(1));
    EXPECT_TRUE(e.loop.Skipping);
    EXPECT_EQ(e.vars.S[60], 2);
    EXPECT_TRUE(v.showsButton(button(1), onColour(button(1).sheetColumn)));
    // A state of another value draws the rows of the button drawn before it in the same
    // pass, and the lit rows when none was.
    e.loop.Skipping = false;
    e.vars.S[60] = 1;
    e.vars.S[61] = 9;
    redrawQuickButtons(e);
    EXPECT_TRUE(v.showsButton(button(2), litColour(button(2).sheetColumn)));
    e.vars.S[60] = 5;
    e.vars.S[61] = 0;
    redrawQuickButtons(e);
    EXPECT_TRUE(v.showsButton(button(1), litColour(button(1).sheetColumn)));
}

TEST(QuickBar, InFullScreenTextModeTheButtonsStandOnTheDarkenedScene) {
    constexpr uint32_t Dark = 0x101418;
    BarRun v;
    Engine& e = v.e();
    const uint32_t windowCorner = colourAt(windowState(e).WindowImage, 1, 1);
    // The scene stays the same, so the window's cache stays valid through both modes.
    e.vars.S[150] = 1;
    e.TextModeBuffer.fillAll(Dark);
    composeWindowImage(e);
    PBMouseMove(e, centreX(1), centreY(1));
    EXPECT_EQ(v.at(1, 451), Dark) << "the left panel shows the darkened scene";
    EXPECT_EQ(v.at(centreX(1), 455), throughMask(Dark, litColour(0), sheetMask(centreX(1) - 18, 1)));
    EXPECT_EQ(colourAt(windowState(e).WindowImageCache, 1, 1), windowCorner) << "the window's cache is kept";

    e.vars.S[150] = 0;
    composeWindowImage(e);
    putWindowImage(e, true);
    PBMouseMove(e, centreX(6), centreY(6));
    EXPECT_EQ(v.at(1, 451), SceneColour) << "back in window mode the window is the backing again";
    EXPECT_TRUE(v.showsButton(button(6), litColour(button(6).sheetColumn)));
}

struct Action {
    int kind;
    const char* name;
    std::function<void(Engine&)> setup;
    std::function<bool(Engine&)> done;
};

const std::vector<Action>& actions() {
    static const std::vector<Action> list = {
        {1, "skip begins", [](Engine&) {}, [](Engine& e) { return e.loop.Skipping && e.vars.S[60] == 2; }},
        {2, "auto begins", [](Engine& e) { e.vars.S[27] = 6; }, [](Engine& e) { return e.vars.S[26] == 6; }},
        {3, "the window hides", [](Engine& e) { e.vars.S[26] = 0; },
         [](Engine& e) { return e.loop.EngineMode == ModeWindowHidden; }},
        {4, "quick save", [](Engine&) {}, [](Engine&) { return std::filesystem::exists("save/save99.dat"); }},
        {5, "quick load asks", [](Engine&) {}, [](Engine& e) { return e.loop.ConfirmKind == 1; }},
        {6, "the backlog opens", [](Engine&) {}, [](Engine& e) { return e.loop.BacklogOpen; }},
        {7, "the last voice plays", [](Engine& e) { e.script.LastVoiceName = "VA"; },
         [](Engine& e) { return std::find(e.Log.begin(), e.Log.end(), "play se VA") != e.Log.end(); }},
        {8, "page rewind", [](Engine& e) { storeNumberedPages(e, 3); },
         [](Engine& e) { return e.loop.EngineMode == ModePageRewind && e.backlogView.RewindDepth == 2; }},
    };
    return list;
}

TEST(QuickBar, EachButtonActsByPointerAndByItsKey) {
    for (const Action& a : actions())
        for (bool byKey : {false, true}) {
            BarRun v;
            Engine& e = v.e();
            a.setup(e);
            e.loop.TextWait = WaitClick;
            if (byKey) v.key(a.kind);
            else v.click(centreX(a.kind), centreY(a.kind));
            const char* how = byKey ? "by key" : "by pointer";
            EXPECT_TRUE(a.done(e)) << a.name << " " << how;
            EXPECT_EQ(e.loop.TextWait, WaitClick) << a.name << " " << how << ": the click went on to the text";
            EXPECT_EQ(e.quickBar.HoveredButton, 0) << a.name;
        }
}

TEST(QuickBar, ARefusedButtonNeitherLightsNorActs) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> setup;
        std::vector<int> refused;
    } cases[] = {
        {"S000 1", [](Engine& e) { e.vars.S[0] = 1; }, {4}},
        {"S000 2", [](Engine& e) { e.vars.S[0] = 2; }, {4, 5}},
        {"S000 3", [](Engine& e) { e.vars.S[0] = 3; }, {4, 5, 6}},
        {"unread text with Seen on", [](Engine& e) { e.settings.Seen = true; e.text.TextRead = false; }, {1}},
        {"a scene replayed from the viewer", [](Engine& e) { e.script.ReplayOrigin = 1; }, {4, 5}},
        {"a scene replayed from the recollection", [](Engine& e) { e.script.ReplayOrigin = 2; }, {4, 5}},
        {"the window is not shown", [](Engine& e) { e.text.WindowShown = false; }, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases)
        for (int kind : c.refused)
            for (bool byKey : {false, true}) {
                const Action& a = actions()[size_t(kind - 1)];
                BarRun v;
                Engine& e = v.e();
                a.setup(e);
                c.setup(e);
                e.loop.TextWait = WaitClick;
                if (byKey) {
                    v.key(kind);
                    EXPECT_EQ(e.loop.TextWait, WaitClick) << c.name << ", key " << kind;
                } else {
                    PBMouseMove(e, centreX(kind), centreY(kind));
                    EXPECT_EQ(e.vars.S[size_t(button(kind).stateIndex)], 0) << c.name << ", button " << kind;
                    EXPECT_TRUE(v.showsPlain(button(kind))) << c.name;
                    PBMouseDown(e, MouseButton::Left, centreX(kind), centreY(kind));
                    EXPECT_EQ(e.loop.TextWait, WaitNone) << c.name << ", button " << kind << ": the click falls through";
                }
                EXPECT_FALSE(a.done(e)) << c.name << ": " << a.name << (byKey ? " by key" : " by pointer");
            }
}

TEST(QuickBar, OverAClickMapTheButtonLitBeforeDoesNotAct) {
    BarRun v;
    Engine& e = v.e();
    PBMouseMove(e, centreX(4), centreY(4));
    ASSERT_EQ(e.quickBar.HoveredButton, 4);
    // The story opens a click map while the pointer rests on quick save; the map takes
    // the pointer from there on.
    e.loop.SelectActive = 4;
    v.click(400, 300);
    EXPECT_FALSE(std::filesystem::exists("save/save99.dat"));
}

TEST(QuickBar, AKeyWithoutAButtonDoesNothing) {
    BarRun v;
    Engine& e = v.e();
    for (int kind : {9, 10, 11, 12}) {
        e.loop.TextWait = WaitClick;
        v.key(kind);
        EXPECT_EQ(e.loop.TextWait, WaitClick) << "F" << kind;
    }
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
    // F10 is the training status button's, and opens the status overlay while its panel
    // is up.
    e.vars.S[4] = 1;
    v.key(10);
    EXPECT_EQ(e.loop.EngineMode, ModeStatusOverlay);
}

TEST(QuickBar, SkipAndAutoTurnOffAgainAndAutoStartsAtThreeWithoutASpeed) {
    BarRun v;
    Engine& e = v.e();
    v.click(centreX(1), centreY(1));
    v.key(1);
    EXPECT_FALSE(e.loop.Skipping);
    EXPECT_EQ(e.vars.S[60], 0);
    e.vars.S[27] = 0;
    v.key(2);
    EXPECT_EQ(e.vars.S[26], 3);
    EXPECT_EQ(e.vars.S[61], 2);
    v.click(centreX(2), centreY(2));  // in auto mode the buttons still take the click
    EXPECT_EQ(e.vars.S[26], 0);
    EXPECT_EQ(e.vars.S[27], 3);
}

TEST(QuickBar, TheGaugeShowsTheSpeedAndAClickOnItSetsIt) {
    BarRun v;
    Engine& e = v.e();
    auto gaugeShows = [&](int top) {
        for (int y = 40; y < 110; ++y) {
            const uint32_t expected = y < top ? SceneColour : gaugeColour(y - 40);
            for (int x = 41; x < 47; ++x)
                if (v.at(x, 450 + y) != expected) return ::testing::AssertionFailure() << "bar row " << y << " column " << x;
        }
        return ::testing::AssertionSuccess();
    };
    e.vars.S[26] = 3;
    redrawQuickButtons(e);
    EXPECT_TRUE(gaugeShows(61)) << "49 rows from row 61";
    EXPECT_EQ(e.vars.S[61], 2);
    v.click(45, 552);
    EXPECT_EQ(e.vars.S[26], 8);
    EXPECT_EQ(e.vars.S[27], 8);
    EXPECT_TRUE(gaugeShows(96)) << "14 rows";
    v.click(45, 493);
    EXPECT_EQ(e.vars.S[26], 0);
    EXPECT_TRUE(gaugeShows(110)) << "auto is off";
    // What a script stores draws as the nearest speed the gauge has.
    for (auto [speed, top] : {std::pair{99, 110}, std::pair{-7, 40}}) {
        e.vars.S[26] = speed;
        redrawQuickButtons(e);
        EXPECT_TRUE(gaugeShows(top)) << "S026 " << speed;
    }
}

TEST(QuickBar, PageRewindTakesEveryClick) {
    BarRun v;
    Engine& e = v.e();
    storeNumberedPages(e, 5);
    v.click(centreX(8), centreY(8));
    ASSERT_EQ(e.loop.EngineMode, ModePageRewind);
    PBMouseMove(e, centreX(6), centreY(6));
    EXPECT_EQ(e.quickBar.HoveredButton, 0) << "only skip and rewind light in page rewind";
    v.click(centreX(8), centreY(8));
    EXPECT_EQ(e.backlogView.RewindDepth, 3);
    EXPECT_EQ(e.vars.S[67], 2);
    v.click(400, 300);  // anywhere else: one page forward
    EXPECT_EQ(e.backlogView.RewindDepth, 2);
    EXPECT_EQ(e.vars.S[60], 2);
    v.click(centreX(1), centreY(1));  // forward from the nearest page: the live page
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
    EXPECT_EQ(e.vars.S[60], 0);
}

TEST(QuickBar, ASheetTooSmallForAButtonSkipsIt) {
    // 100 wide and 60 high: only the lit rows of the columns at 0, 36 and 72 exist.
    BarRun v(buttonSheet(100, 60));
    Engine& e = v.e();
    for (const QuickButton& b : QuickButtons) {
        PBMouseMove(e, centreX(b.kind), centreY(b.kind));
        const bool fits = b.sheetColumn + b.width <= 100;
        if (fits) EXPECT_TRUE(v.showsButton(b, litColour(b.sheetColumn)));
        else EXPECT_TRUE(v.showsPlain(b));
    }
    v.click(centreX(1), centreY(1));
    EXPECT_TRUE(e.loop.Skipping);
    EXPECT_TRUE(v.showsPlain(button(1))) << "the on rows are missing";
}

TEST(QuickBar, AFlashShowsThePressedButtonForFiftyMilliseconds) {
    BarRun v;
    Engine& e = v.e();
    const uint32_t before = e.platform.tickMs();
    v.key(3);
    EXPECT_EQ(e.platform.tickMs() - before, 50u);
    EXPECT_EQ(e.vars.S[62], 0);
}

}  // namespace
}  // namespace orv::test
