// The choice list and the yes/no confirmation, driven through the engine's own input
// handlers on the headless platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Input.h"
#include "platform/Files.h"
#include "script/Choices.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// Runs "main" until a choice opens or the script waits for text.
std::unique_ptr<EngineRun> runUntilChoice(TestGame& game, std::function<void(Engine&)> setUp = nullptr) {
    // The first pass runs before the setup, so values the setup writes are not overwritten by
    // anything that pass initialises. The tests rely on that pass stopping short of the choice:
    // S150, the string variables and the replay record must be in place before the script reads
    // them.
    auto run = std::make_unique<EngineRun>(game);
    run->passes(1);
    if (setUp) setUp(*run->engine);
    // Reaching the limit of 2000 passes is not reported here, so a caller has to check
    // SelectActive or the variables itself.
    for (int pass = 0; pass < 2000 && run->engine->loop.SelectActive == 0 && run->engine->loop.TextWait == WaitNone;
         ++pass)
        run->passes(1);
    return run;
}

// Three options of which the second is hidden; each sets V001 and all end at V002=7.
const char* const ThreeOptions =
    "*select\n{Left\n!V001=1\n{(F010=1)Middle\n!V001=2\n{Right\n!V001=3\n}\n!V002=7\n=\n";

// F010 is clear in a new game, so Middle drops out. The remaining options are numbered from 1
// without a gap, which is why Right is found at index 2 although it stands third in the script.
TEST(Choices, HiddenOptionsAreLeftOutAndTheRestKeepTheirTargets) {
    TestGame game(Scripts{{"main", ThreeOptions}});
    auto run = runUntilChoice(game);
    const ChoiceState& c = run->engine->choices;
    ASSERT_EQ(run->engine->loop.SelectActive, 1);
    ASSERT_EQ(c.OptionCount, 2);
    EXPECT_EQ(c.OptionText[1], "Left");
    EXPECT_EQ(c.OptionText[2], "Right");
    // Each option moves the top up by 20, half a row, so the list stays centred on 234. Two
    // options give 194, with rows at 194 to 234 and 234 to 274.
    EXPECT_EQ(c.ListTop, 234 - 20 * 2);
}

// With two rows from 194 to 274, y 214 falls in the first, 254 in the second and 280 below both.
// The columns run from 195 to 605, so x 150 misses on the left. The second row yields 3 because it
// keeps the body of Right, not of the hidden option.
TEST(Choices, AClickPicksTheRowUnderThePointerOrNothing) {
    struct Case {
        const char* name;
        int x, y;
        int picked;  // the V001 the pick sets; 0 when the click picks nothing
    } cases[] = {
        {"first row", 400, 214, 1},
        {"second row", 400, 254, 3},
        {"left of the rows", 150, 214, 0},
        {"below the list", 400, 280, 0},
    };
    for (const Case& k : cases) {
        TestGame game(Scripts{{"main", ThreeOptions}});
        auto run = runUntilChoice(game);
        Engine& e = *run->engine;
        // A non-zero value is planted so that the pick's clearing of S010 can be seen.
        e.vars.S[10] = 5;
        // Clearing the debounce leaves the pointer position as the one thing that decides whether
        // the press picks.
        e.loop.ClickDebounce = 0;
        PBMouseDown(e, MouseButton::Left, k.x, k.y);
        if (k.picked == 0) {
            EXPECT_EQ(e.loop.SelectActive, 1) << k.name;
            continue;
        }
        EXPECT_EQ(e.loop.SelectActive, 0) << k.name;
        EXPECT_EQ(e.vars.S[10], 0) << k.name;
        // The pick closes the list, but the option's body is script text that still has to run, so
        // V001 is read only once the script reaches its text wait.
        run->untilTextWait();
        EXPECT_EQ(e.vars.V[1], k.picked) << k.name;
        EXPECT_EQ(e.vars.V[2], 7) << k.name << ": the option's body skips to the end of the block";
    }
}

// Both conditions are false in a new game. The helper therefore stops at the text wait rather than
// at a list, and V002=7 shows that the script went on behind the closing brace.
TEST(Choices, AListWithEveryOptionHiddenContinuesAfterTheBlock) {
    TestGame game(Scripts{{"main", "*select\n{(F001=1)One\n!V001=1\n{(F002=1)Two\n!V001=2\n}\n!V002=7\n=\n"}});
    auto run = runUntilChoice(game);
    EXPECT_EQ(run->engine->loop.SelectActive, 0);
    EXPECT_EQ(run->engine->vars.V[1], 0);
    EXPECT_EQ(run->engine->vars.V[2], 7);
}

// S150 chooses between two layouts: 0 opens the centred list as SelectActive 1, and 1 opens the
// options among the text rows as SelectActive 2.
TEST(Choices, HoverShowsTheHighlightedRowInBothModes) {
    for (int textMode : {0, 1}) {
        TestGame game(Scripts{{"main", ThreeOptions}});
        auto run = runUntilChoice(game, [&](Engine& e) { e.vars.S[150] = textMode; });
        Engine& e = *run->engine;
        ASSERT_EQ(e.loop.SelectActive, textMode ? 2 : 1);
        const ChoiceState& c = e.choices;
        // The centred list has fixed columns, so its second row is worked out from ListTop. In
        // text mode the box depends on the caption and the current text row and is taken from the
        // engine, then checked below.
        OptionBox box = textMode ? c.OptionBoxes[2] : OptionBox{195, c.ListTop + 40, 605, c.ListTop + 80};
        if (textMode) {
            int row = e.text.TextRow + 1;
            EXPECT_EQ(box.x1, 32);
            // Right has five characters of 12 pixels, so the box ends at 132 + 60 = 192.
            EXPECT_EQ(box.x2, 132 + 12 * 5);
            EXPECT_EQ(box.y1, 32 + 28 * row);
            // Rows are 28 pixels apart while a box is 30 high, so neighbouring boxes share two
            // pixel lines.
            EXPECT_EQ(box.y2, 62 + 28 * row);
        }
        PBMouseMove(e, box.x1 + 10, box.y1 + 10);
        EXPECT_EQ(c.OptionHover, 2) << "mode " << textMode;
        PixelView area = e.platform.pictureArea();
        // SpareBuffer holds the highlighted look of the rows. The hovered box on screen must match
        // the same rectangle there, at three bytes per pixel; comparing row by row keeps pixels
        // outside the box out of the test.
        for (int y = box.y1; y < box.y2; ++y)
            ASSERT_TRUE(std::equal(e.SpareBuffer.row(y) + 3 * box.x1, e.SpareBuffer.row(y) + 3 * box.x2,
                                   area.row(y) + 3 * box.x1))
                << "mode " << textMode << ": row " << y << " is not the highlight copy";
        // This point lies outside the rows of either layout, so the hover must fall back to 0,
        // which means no option.
        PBMouseMove(e, 10, 10);
        EXPECT_EQ(c.OptionHover, 0);
    }
}

TEST(Choices, AtMostThirtyTwoOptionsAndCaptionsUnderSixtyFourBytes) {
    // The 64-byte caption comes first and is dropped whole rather than cut, so the 63-byte one
    // becomes option 1. With the 39 options added by the loop there are 40 usable ones, of which
    // 32 are kept.
    std::string script = "*select\n{" + std::string(64, 'x') + "\n!V001=99\n{" + std::string(63, 'y') + "\n!V001=1\n";
    for (int i = 2; i <= 40; ++i) script += "{Option\n!V001=" + std::to_string(i) + "\n";
    script += "}\n=\n";
    TestGame game(Scripts{{"main", script}});
    auto run = runUntilChoice(game);
    const ChoiceState& c = run->engine->choices;
    EXPECT_EQ(c.OptionCount, 32);
    EXPECT_EQ(c.OptionText[1], std::string(63, 'y'));
}

TEST(Choices, AStringVariableCaptionRunsTheRestOfItsLine) {
    // The caption is the variable alone; what follows $1 on the line belongs to the option's body.
    // Picking the first row therefore runs !V001=4 even though no body line stands below it.
    TestGame game(Scripts{{"main", "*select\n{$1!V001=4\n{Other\n!V001=5\n}\n=\n"}});
    auto run = runUntilChoice(game, [](Engine& e) { e.script.StringVar[1] = "Harbour"; });
    Engine& e = *run->engine;
    EXPECT_EQ(e.choices.OptionText[1], "Harbour");
    e.loop.ClickDebounce = 0;
    PBMouseDown(e, MouseButton::Left, 400, 214);
    run->untilTextWait();
    EXPECT_EQ(e.vars.V[1], 4);
}

TEST(Choices, AReplayTakesTheRecordedPicksThenWaitsForThePlayer) {
    TestGame game(Scripts{{"main", "*select\n{A\n!V001=1\n{B\n!V001=2\n}\n*select\n{C\n!V002=1\n{D\n!V002=2\n}\n"
                                   "*select\n{E\n{F\n}\n=\n"}});
    // S151 at 2 puts the engine in replay and S152 says that two picks are recorded. Entries are
    // option numbers counted from 1, so the record 2, 1 picks B and then C.
    auto run = runUntilChoice(game, [](Engine& e) {
        e.vars.S[151] = 2;
        e.vars.S[152] = 2;
        e.vars.S[153] = 0;
        e.choices.ChoiceRecord[0] = 2;
        e.choices.ChoiceRecord[1] = 1;
    });
    Engine& e = *run->engine;
    EXPECT_EQ(e.vars.V[1], 2);
    EXPECT_EQ(e.vars.V[2], 1);
    EXPECT_EQ(e.loop.SelectActive, 1) << "the third list waits for the player";
    // Running out of recorded picks turns S151 from 2 to 1, after which the player's own picks are
    // recorded.
    EXPECT_EQ(e.vars.S[151], 1);
    EXPECT_EQ(e.vars.S[152], 2) << "replayed picks are not recorded a second time";
    e.loop.ClickDebounce = 0;
    PBMouseDown(e, MouseButton::Left, 400, 254);
    EXPECT_EQ(e.vars.S[152], 3);
    // The click at y 254 takes the second row, F. It goes to slot 2, right behind the two replayed
    // entries, so the earlier record stays intact.
    EXPECT_EQ(e.choices.ChoiceRecord[2], 2);
}

TEST(Choices, TheConfirmationAnswersYesOnlyToALeftClickOnYes) {
    struct Case {
        const char* name;
        MouseButton button;
        int x, y;
        bool toTitle;
    } cases[] = {
        {"left click on yes", MouseButton::Left, 320, 200, true},
        {"right click on yes", MouseButton::Right, 320, 200, false},
        {"left click on no", MouseButton::Left, 400, 200, false},
        {"left click elsewhere", MouseButton::Left, 100, 500, false},
    };
    for (const Case& k : cases) {
        TestGame game(Scripts{{"main", "Hello\n=\n"}, {"stitle", "Title\n=\n"}});
        auto run = runUntilChoice(game);
        Engine& e = *run->engine;
        // The screen is copied before the question is drawn, so the refused cases can check that
        // it is restored byte for byte.
        Image before = e.ScreenBuffer;
        // Kind 3 is the question whose yes leads to the title script. Whichever click comes, it
        // closes the question; only the left button on yes also changes the script.
        AskConfirm(e, 3);
        EXPECT_EQ(e.loop.ConfirmKind, 3);
        EXPECT_TRUE(e.loop.OverlayActive);
        PBMouseMove(e, k.x, k.y);
        PBMouseDown(e, k.button, k.x, k.y);
        EXPECT_EQ(e.loop.ConfirmKind, 0) << k.name;
        EXPECT_FALSE(e.loop.OverlayActive) << k.name;
        EXPECT_EQ(e.script.CurrentScriptName == "STITLE", k.toTitle) << k.name;
        if (!k.toTitle) {
            EXPECT_TRUE(std::equal(before.data(), before.data() + before.byteCount(), e.ScreenBuffer.data()))
                << k.name << ": the band under the question was not put back";
        }
    }
}

TEST(Choices, AClickMapTakesItsHotspotsFromTheMapAndItsConditionsFromTheBlock) {
    // The name after the colon matches without regard to case, and the number below it is the
    // hotspot count. The shop's corners are given bottom right first, to show that they are sorted
    // on loading.
    const std::string map = "; two places\n:TOWN\n2\n*Shop,200,200,100,100\nPark,300,300,400,400\n";
    TestGame game(Scripts{{"main", "*clickmap town\n{\n!V001=1\n{(F001=1)Garden\n!V001=2\n}\n!V002=7\n=\n"},
                          {"map", map}});
    auto run = runUntilChoice(game);
    Engine& e = *run->engine;
    const ChoiceState& c = e.choices;
    ASSERT_EQ(e.loop.SelectActive, 4);
    // A false condition does not remove a hotspot as it removes a list option. Garden still counts
    // and keeps its place, but cannot be hovered.
    ASSERT_EQ(c.OptionCount, 2);
    EXPECT_EQ(c.OptionText[1], "*Shop") << "an empty option keeps the map's caption and its mark";
    EXPECT_EQ(c.OptionText[2], "Garden");
    EXPECT_EQ(c.OptionBoxes[1].x1, 100) << "corners are put in order";
    // The label is 24 pixels high and centred in the 100-pixel hotspot: 300 + 38 = 338.
    EXPECT_EQ(c.MapLabel[2].y, 300 + (100 - 24) / 2);
    PBMouseMove(e, 350, 350);
    EXPECT_EQ(c.OptionHover, 0) << "a hotspot whose condition is false cannot be chosen";
    PBMouseMove(e, 150, 150);
    EXPECT_EQ(c.OptionHover, 1);
    PBMouseDown(e, MouseButton::Right, 150, 150);
    EXPECT_EQ(e.loop.SelectActive, 0) << "a right click picks on a click map";
    run->untilTextWait();
    EXPECT_EQ(e.vars.V[1], 1);
    EXPECT_EQ(e.vars.V[2], 7);
}

// A choice that nothing could pick would hold the script for good: none opens, the
// script goes past it, and --warn says why.
TEST(Choices, AChoiceWithNothingToPickOpensNoneAndTheScriptGoesOn) {
    // The block would set V001 if its body ran, so V001 at 0 together with V002 at 7 proves that
    // it was passed over as a whole.
    const std::string block = "{\n!V001=1\n}\n!V002=7\n=\n";
    // These are trees 0 and 1, so number 3 does not exist. Walk depends on T5, which is clear in a
    // new game, and that leaves tree 0 with nothing to show.
    const std::string trees = "Walk,5,walk\nEND\nRest,0,rest\nALLEND\n";
    struct Case {
        const char* name;
        std::string main;
        std::string warning;
    } cases[] = {
        {"a map that the definition lacks", "*clickmap nowhere\n" + block, "missing click map 'nowhere'"},
        {"a map without hotspots", "*clickmap empty\n" + block, "click map 'empty' has no hotspot to pick"},
        {"a map whose every hotspot is disabled", "*clickmap pier\n{(F001=1)\n!V001=1\n}\n!V002=7\n=\n",
         "click map 'pier' has no hotspot to pick"},
        {"a tree the definition lacks", "*seltree 3\n!V002=7\n=\n", "missing selection tree 3"},
        {"a tree whose every top entry is hidden", "*seltree 0\n!V002=7\n=\n",
         "selection tree 0 has nothing to pick"},
    };
    for (const Case& k : cases) {
        TestGame game(Scripts{{"main", k.main}, {"map", ":empty\n0\n:pier\n1\nPier,10,10,90,90\n"},
                              {"seltree", trees}});
        auto run = runUntilChoice(game, [](Engine& e) { e.options.warn = true; });
        const Engine& e = *run->engine;
        EXPECT_EQ(e.loop.SelectActive, 0) << k.name;
        EXPECT_EQ(e.vars.V[1], 0) << k.name << ": the option block is passed over";
        EXPECT_EQ(e.vars.V[2], 7) << k.name;
        EXPECT_EQ(e.vars.S[4], 0) << k.name << ": no tree was shown";
        EXPECT_EQ(e.reportedWarnings.size(), 1u) << k.name;
        // The size check above does not end the test when it fails, so an empty set has to be
        // handled before its first element is read.
        EXPECT_EQ(e.reportedWarnings.empty() ? "" : *e.reportedWarnings.begin(), "script MAIN:1: " + k.warning)
            << k.name;
    }
}

TEST(Choices, ASelectionTreeOpensABranchAndCallsTheLeafPicked) {
    // A leading blank makes an entry the child of the one above it. The fields are caption, number
    // of the T flag that shows it, and target; END closes a tree and ALLEND the definition.
    const std::string tree = "Town,0,\n Shop,1,shop:buy\n Inn,2,inn\nEND\nHarbour,0,harbour\nALLEND\n";
    TestGame game(Scripts{{"main", "*seltree 0\n!V002=1\n=\n"}, {"seltree", tree},
                          {"shop", "!V001=5\n=\n:buy\n!V001=9\n=\n"}});
    auto run = runUntilChoice(game, [](Engine& e) {
        e.vars.T.set(0, true);
        e.vars.T.set(1, true);  // T2 stays clear: the inn is hidden
    });
    Engine& e = *run->engine;
    const SelectionTreeState& t = e.choices.tree;
    ASSERT_EQ(e.loop.SelectActive, 6);
    ASSERT_EQ(t.trees.size(), 2u);
    // Rows hold entry indexes per level, ended by -1. Town is entry 0 and Shop entry 1, so the
    // open child column holds just 1.
    EXPECT_EQ(t.rows[0][0], 0);
    EXPECT_EQ(t.rows[0][1], -1) << "only the first tree's top entries";
    PBMouseMove(e, 90, 138);  // on the branch
    EXPECT_TRUE(t.childOpen);
    EXPECT_EQ(t.rows[1][0], 1);
    EXPECT_EQ(t.rows[1][1], -1) << "an entry whose T flag is clear is passed over";
    PBMouseMove(e, 230, 138);  // into the child column
    EXPECT_EQ(t.level, 1);
    PBMouseMove(e, 231, 139);  // on the leaf
    EXPECT_EQ(t.pendingTarget, "shop:buy");
    PBMouseDown(e, MouseButton::Right, 231, 139);
    EXPECT_EQ(e.loop.SelectActive, 6) << "a right click does nothing on a tree";
    e.loop.ClickDebounce = 0;
    PBMouseDown(e, MouseButton::Left, 231, 139);
    EXPECT_EQ(e.loop.SelectActive, 0);
    run->untilTextWait();
    // The target shop:buy starts at the label, so V001 becomes 9 and not the 5 set at the top of
    // the script.
    EXPECT_EQ(e.vars.V[1], 9);
    // The leaf is called, not chained to. The script waits inside shop before returning, so one
    // call is still open.
    EXPECT_EQ(e.script.CallDepth, 1);
    EXPECT_EQ(e.script.CurrentScriptName, "shop");
}

TEST(Choices, TheNoticePutsThePictureAreaBackAfterItsFades) {
    TestGame game(Scripts{{"main", "Hello\n=\n"}});
    auto run = runUntilChoice(game);
    Engine& e = *run->engine;
    PixelView area = e.platform.pictureArea();
    // The view shows live pixels, so the state before the notice has to be copied out.
    std::vector<uint8_t> before(area.pixels, area.pixels + area.bytesPerRow * area.height);
    uint32_t start = e.platform.tickMs();
    ShowNotice(e, "セーブしました", 500);
    // Seventeen steps have 16 pauses of 20 ms between them, so two fades take at least 640 ms and
    // the whole call at least 1140.
    EXPECT_GE(e.platform.tickMs() - start, 500u + 2 * 16 * 20) << "two fades of 17 steps and the hold";
    EXPECT_FALSE(e.loop.OverlayActive);
    EXPECT_FALSE(e.loop.BusyEffect);
    area = e.platform.pictureArea();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), area.pixels));
}

}  // namespace
}  // namespace orv::test
