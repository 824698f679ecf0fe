// The day and parameter panels, the `chgprm` flash and the status overlay, on the
// headless platform with code-drawn sheets.
#include <gtest/gtest.h>

#include <string>

#include "graphics/Blend.h"
#include "modes/TrainingFixture.h"

namespace orv::test {
namespace {

// Cuts a block out so that it can be compared with a panel image, whose own pixels start at (0,
// 0).
Image crop(const Image& image, int x, int y, int width, int height) {
    Image part(width, height);
    part.copyFrom(image, {x, y, width, height}, 0, 0);
    return part;
}

// The sizes are compared first, so the pixel comparison runs only when the whole rectangle lies in
// both images.
bool sameImages(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           sameRect(a.view(), 0, 0, a.width(), a.height(), b.view());
}

// The two switches have separate effects in these tests: with S[4] at 0 the panels are built but
// not put on the screen, and with S[91] at 0 they hold nothing but the scene behind them.
void decorated(Engine& e) {
    e.vars.S[4] = 1;
    e.vars.S[91] = 1;
}

// The panels built with `setUp` applied, as (day panel, panel A, panel B).
struct BuiltPanels {
    // Held by value, so a test can keep a baseline while a later build redraws the engine's own
    // panel images.
    Image day, a, b;
};
// Every build starts from zeroed variables, so no case inherits values from the one before.
// `setUp` runs after decorated(), which lets it switch a decoration off again, and before the
// draw, which reads the variables.
BuiltPanels build(TrainingRun& run, const std::function<void(Engine&)>& setUp) {
    Engine& e = run.e();
    e.vars.V.fill(0);
    decorated(e);
    setUp(e);
    // BuildOnly fills the three panel images in `training` without putting them on the screen, and
    // the next line takes the results from there.
    drawDayPanel(e, PanelShow::BuildOnly);
    return {e.training.dayPanel, e.training.parameterA, e.training.parameterB};
}

// The baseline has V000 at 0 and therefore no name. Names are 40 pixels wide in the sheet, so day
// 3 is taken from column (3 − 1) × 40 = 80. A day outside 1 to 7 must leave the panel identical to
// the baseline.
TEST(TrainingPanels, TheDayNameComesFromItsColumnOnlyWithinTheWeek) {
    TrainingGame game;
    TrainingRun run(game);
    const TrainingSheets sheets;
    const Image plain = build(run, [](Engine&) {}).day;
    ASSERT_EQ(plain.width(), 160);
    ASSERT_EQ(plain.height(), 70);
    struct Case {
        const char* name;
        int32_t day;
        int column;  // −1: no name
    } cases[] = {{"first day", 1, 0}, {"third day", 3, 80}, {"seventh day", 7, 240},
                 {"beyond the week", 8, -1}, {"day 99", 99, -1}, {"negative", -3, -1}};
    for (const Case& c : cases) {
        const Image day = build(run, [&](Engine& e) { e.vars.V[0] = c.day; }).day;
        if (c.column < 0) {
            EXPECT_TRUE(sameImages(day, plain)) << c.name;
            continue;
        }
        // The name covers columns 8 to 47 and rows 12 to 59 of the panel, with its mask 48 rows
        // below the picture in the sheet. The two checks after it make sure that the rows above
        // and the columns to the right are untouched.
        EXPECT_TRUE(maskedBlockShows(day.view(), plain.view(), 8, 12, sheets.dayNames, c.column, 0, 48, 40, 48))
            << c.name;
        EXPECT_TRUE(sameRect(day.view(), 0, 0, 160, 12, plain.view())) << c.name;
        EXPECT_TRUE(sameRect(day.view(), 48, 12, 112, 58, plain.view())) << c.name;
    }
}

TEST(TrainingPanels, BarsAndNameMarksFollowTheirValues) {
    TrainingGame game;
    TrainingRun run(game);
    const TrainingSheets sheets;
    // The baseline has empty bars but the same name marks as the cases below, so the bars are the
    // only intended difference between the panels.
    const BuiltPanels none = build(run, [](Engine& e) {
        for (int m = 0; m < 6; ++m) e.vars.V[120 + m] = 1;
    });
    struct Case {
        const char* name;
        // A `maximumVariable` of 0 means that the case sets no maximum. Widths are value × full
        // length / maximum: 50 of 100 on a 220-pixel bar gives 110, 30 of 60 gives 110 as well,
        // and 50 of 100 on an 80-pixel bar gives 40.
        int32_t variable, value;
        int32_t maximumVariable, maximum;
        bool panelB;
        int x, y, rows, sourceRow, width;
    } cases[] = {
        {"V903 of 0 reads as 100", 902, 50, 903, 0, false, 85, 12, 8, 0, 110},
        {"above the maximum", 904, 300, 0, 0, false, 85, 38, 8, 8, 220},
        {"negative", 100, -20, 101, 100, false, 85, 64, 8, 16, 0},
        {"own maximum", 900, 30, 901, 60, false, 85, 90, 8, 16, 110},
        {"small bar", 112, 50, 0, 0, true, 75, 58, 2, 0, 40},
        {"tall bar", 115, 100, 0, 0, true, 75, 124, 12, 0, 80},
    };
    for (const Case& c : cases) {
        const BuiltPanels built = build(run, [&](Engine& e) {
            for (int m = 0; m < 6; ++m) e.vars.V[120 + m] = 1;
            e.vars.V[c.variable] = c.value;
            if (c.maximumVariable != 0) e.vars.V[c.maximumVariable] = c.maximum;
        });
        // Panel B takes its bars from the small sheet with a full length of 80, panel A from the
        // large one with a full length of 220.
        const Image& panel = c.panelB ? built.b : built.a;
        const Image& plain = c.panelB ? none.b : none.a;
        const Image& bars = c.panelB ? sheets.smallBars : sheets.bars;
        // A bar is a plain copy from the left edge of its sheet row, without a mask. The rest of
        // its full length must still look like the baseline, which catches a bar drawn too long.
        // At width 0 or full width one of the two comparisons covers no pixels.
        EXPECT_TRUE(sameRect(panel.view(), c.x, c.y, c.width, c.rows, bars.view(), 0, c.sourceRow)) << c.name;
        const int full = c.panelB ? 80 : 220;
        EXPECT_TRUE(sameRect(panel.view(), c.x + c.width, c.y, full - c.width, c.rows, plain.view())) << c.name;
    }
    // The last build left V903 at 0, so drawing does not merely treat a zero maximum as 100 but
    // writes the 100 back into the variable.
    EXPECT_EQ(run.e().vars.V[903], 100);
    // A mark's cell is the value minus one, held between 0 and 9, and cells are 21 pixels wide:
    // value 4 is cell 3, at column 63, and 15 stops at the last cell, at column 189. The six marks
    // stand 22 rows apart, so mark 2 starts at row 50.
    for (auto [value, cell] : {std::pair{0, 0}, {1, 0}, {4, 3}, {15, 9}}) {
        const Image b = build(run, [&](Engine& e) {
            for (int m = 0; m < 6; ++m) e.vars.V[120 + m] = value;
        }).b;
        for (int m = 0; m < 6; ++m)
            EXPECT_TRUE(sameRect(b.view(), 43, 22 * m + 6, 21, 13, sheets.nameMarks.view(), 21 * cell, 0))
                << "value " << value << " mark " << m;
    }
}

TEST(TrainingPanels, UndecoratedPanelsShowThePlainSceneAndHiddenOnesStayOff) {
    TrainingGame game;
    TrainingRun run(game);
    Engine& e = run.e();
    // With S[91] at 0 each parameter panel equals the piece of the scene at its own place: panel A
    // at (472, 10), panel B at (632, 116).
    const BuiltPanels plain = build(run, [](Engine& e) { e.vars.S[91] = 0; });
    EXPECT_TRUE(sameImages(plain.a, crop(e.SceneBuffer, 472, 10, 320, 100)));
    EXPECT_TRUE(sameImages(plain.b, crop(e.SceneBuffer, 632, 116, 160, 150)));

    // Taken before the calls below, so that a hidden panel can be shown to change neither the
    // screen image nor the number of frames.
    const Image screen = e.ScreenBuffer;
    const size_t frames = run.frames();
    e.vars.S[4] = 0;
    drawDayPanel(e, PanelShow::ToScreenAndArea);
    EXPECT_TRUE(sameImages(e.ScreenBuffer, screen));
    EXPECT_EQ(run.frames(), frames);
    e.vars.S[4] = 1;
    // ToScreen stops at ScreenBuffer and presents no frame, while ToScreenAndArea also brings the
    // panels to the visible picture area.
    drawDayPanel(e, PanelShow::ToScreen);
    EXPECT_TRUE(sameImages(crop(e.ScreenBuffer, 472, 10, 320, 100), e.training.parameterA));
    EXPECT_EQ(run.frames(), frames);
    drawDayPanel(e, PanelShow::ToScreenAndArea);
    EXPECT_TRUE(sameRect(run.visible(), 632, 116, 160, 150, e.training.parameterB.view(), 0, 0));
    EXPECT_TRUE(sameRect(run.visible(), 8, 4, 160, 70, e.training.dayPanel.view(), 0, 0));
}

// The setup turns on S[91] but not S[4], so the S[4] of 1 found afterwards comes from opening the
// tree. The panels must then be in both the visible area and ScreenBuffer.
TEST(TrainingPanels, ASelectionTreeShowsThePanels) {
    TrainingGame game(Scripts{{"main", "*seltree 0\n=\n"}, {"seltree", "話,1,\nEND\nALLEND\n"}}, {});
    TrainingRun run(game, [](Engine& e) {
        e.vars.S[91] = 1;
        e.vars.T.set(1, true);  // the tree's entry is shown
    });
    run.run.start();
    Engine& e = run.e();
    ASSERT_EQ(e.loop.SelectActive, 6);
    EXPECT_EQ(e.vars.S[4], 1);
    EXPECT_TRUE(sameRect(run.visible(), 8, 4, 160, 70, e.training.dayPanel.view(), 0, 0));
    EXPECT_TRUE(sameRect(run.visible(), 632, 116, 160, 150, e.training.parameterB.view(), 0, 0));
    EXPECT_TRUE(sameImages(crop(e.ScreenBuffer, 472, 10, 320, 100), e.training.parameterA));
}

// Each parameter has its previous value 50 variables higher: V110 is kept in V160 and V902 in
// V952. Only a draw with the current values refreshes those copies.
TEST(TrainingPanels, DrawingWithCurrentValuesKeepsThemAsThePreviousOnes) {
    TrainingGame game;
    TrainingRun run(game);
    Engine& e = run.e();
    for (int i = 100; i < 130; ++i) e.vars.V[i] = i * 3;
    for (int i = 900; i < 910; ++i) e.vars.V[i] = i - 850;
    // A zero maximum, to show that the replacement value 100 is in place before the copy is made:
    // the loop below expects V151 to equal V101 after V101 has become 100.
    e.vars.V[101] = 0;
    // The argument is the offset of the values to draw, so 50 draws the previous ones.
    drawParameterPanels(e, 50);
    EXPECT_EQ(e.vars.V[151], 0) << "drawing old values copies nothing";
    drawDayPanel(e, PanelShow::BuildOnly);
    EXPECT_EQ(e.vars.V[101], 100);
    for (int i = 100; i < 130; ++i) EXPECT_EQ(e.vars.V[i + 50], e.vars.V[i]) << "V" << i;
    for (int i = 900; i < 910; ++i) EXPECT_EQ(e.vars.V[i + 50], e.vars.V[i]) << "V" << i;
}

// One `chgprm` shows twelve frames, old and new panels in turn, and then keeps the new values as
// the previous ones. The setup leaves V160 and V952 at 0, so the first command has a visible
// change to flash, while the second finds old and new equal.
TEST(TrainingPanels, ChgprmFlashesSixTimesAndTheSecondFlashesNothing) {
    TrainingGame game("*chgprm\n*chgprm\nおわり\n\\\n");
    TrainingRun run(game, [](Engine& e) {
        decorated(e);
        e.vars.V[110] = 30;
        e.vars.V[902] = 80;
    });
    const size_t first = run.frames();
    const uint32_t started = run.e().platform.tickMs();
    run.run.start();
    Engine& e = run.e();
    const auto& frames = run.run.platform.frames;
    ASSERT_GE(frames.size() - first, 24u);
    // Two commands of twelve frames at 60 ms or more each take at least 1440 ms on the platform's
    // clock.
    EXPECT_GE(e.platform.tickMs() - started, 2 * 12 * 60u);
    // Both commands end on the same values, so the panels left in the engine after the run serve
    // as the new look for every frame.
    const Image& newB = e.training.parameterB;
    // The first flash alternates old and new; by the second the old values are the new.
    for (int k = 0; k < 12; ++k) {
        const Image shownB = crop(frames[first + k], 632, 116, 160, 150);
        const Image shownA = crop(frames[first + k], 472, 10, 320, 100);
        // Frames count from 0 with the old panels first, so even frames must differ from the new
        // look and odd ones must match it.
        if (k % 2 == 1) {
            EXPECT_TRUE(sameImages(shownB, newB)) << "frame " << k;
            EXPECT_TRUE(sameImages(shownA, e.training.parameterA)) << "frame " << k;
        } else {
            EXPECT_FALSE(sameImages(shownB, newB)) << "frame " << k;
            EXPECT_FALSE(sameImages(shownA, e.training.parameterA)) << "frame " << k;
        }
    }
    for (int k = 12; k < 24; ++k)
        EXPECT_TRUE(sameImages(crop(frames[first + k], 632, 116, 160, 150), newB)) << "frame " << k;
    EXPECT_EQ(e.vars.V[160], 30);
    EXPECT_EQ(e.vars.V[952], 80);
    EXPECT_TRUE(sameImages(crop(e.ScreenBuffer, 632, 116, 160, 150), newB));
    EXPECT_FALSE(e.loop.BusyEffect);
}

// S[4] is not set here, which is what hides the panels. The flash must leave the pixels alone and
// still copy V110 to V160, or a later flash would start from outdated values.
TEST(TrainingPanels, ChgprmWithThePanelsHiddenShowsNothingButTakesTheNewValues) {
    TrainingGame game("*chgprm\nおわり\n\\\n");
    TrainingRun run(game, [](Engine& e) {
        e.vars.S[91] = 1;
        e.vars.V[110] = 30;
    });
    const Image screen = run.e().ScreenBuffer;
    const PixelView shown = run.visible();
    run.run.start();
    Engine& e = run.e();
    EXPECT_EQ(e.vars.V[160], 30);
    // Rows 10 to 265 take in the places of both panels: A ends at row 109 and B runs from 116 to
    // 265.
    EXPECT_TRUE(sameRect(shown, 472, 10, 320, 256, screen.view(), 472, 10));
    EXPECT_TRUE(sameRect(e.ScreenBuffer.view(), 472, 10, 320, 100, screen.view(), 472, 10));
}

// A click while the screen fades in or the panels flash reaches neither the script nor
// the status button.
TEST(TrainingPanels, ClicksDuringTheOpeningFadeAndTheFlashAreDropped) {
    for (const char* script : {"*training\n", "*chgprm\nおわり\n\\\n"}) {
        TrainingGame game(script);
        TrainingRun run(game, [](Engine& e) {
            decorated(e);
            e.vars.V[110] = 50;
            // The panels are drawn beforehand so that the status button's place is on show when
            // the click comes.
            drawDayPanel(e, PanelShow::ToScreenAndArea);
            const uint32_t now = e.platform.tickMs();
            // The point (80, 55) lies on the status button. At 300 ms the click falls inside the
            // flash, whose twelve frames of at least 60 ms last 720 ms or more.
            const std::string input = std::to_string(now + 300) + " click 80 55\n";
            static_cast<HeadlessPlatform&>(e.platform).setInput(*parseInputScript(input, nullptr));
        });
        run.until(std::string(script) == "*training\n" ? ModeTraining : -1);
        if (std::string(script) != "*training\n") run.run.start();
        Engine& e = run.e();
        EXPECT_NE(e.loop.EngineMode, ModeStatusOverlay) << script;
        EXPECT_FALSE(e.loop.OverlayActive) << script;
        // A dropped click must not leave a debounce behind either.
        EXPECT_EQ(e.loop.ClickDebounce, 0) << script;
    }
}

// Follows the button through its three looks, stacked 22 rows apart in the sheet: plain at row 0,
// open at row 22 and hovered at row 44. The script waits at a page end throughout, which shows
// that neither the opening nor the closing click turns the page.
TEST(TrainingPanels, TheStatusOverlayOpensFromItsButtonAndTheNextClickClosesIt) {
    TrainingGame game("おはよう\n\\\nつぎ\n\\\n");
    TrainingRun run(game, [](Engine& e) {
        decorated(e);
        e.vars.V[100] = 42;
    });
    run.run.start();
    Engine& e = run.e();
    const TrainingSheets sheets;
    drawDayPanel(e, PanelShow::ToScreenAndArea);
    ASSERT_EQ(e.loop.TextWait, WaitPageEnd);

    e.loop.EngineMode = ModePageRewind;
    EXPECT_FALSE(hoverStatusButton(e, 80, 55)) << "page rewind offers no status button";
    e.loop.EngineMode = ModeScript;
    EXPECT_TRUE(hoverStatusButton(e, 80, 55));
    EXPECT_TRUE(sameRect(run.visible(), 71, 48, 88, 22, sheets.statusButton.view(), 0, 44));
    // Leaving the button restores its place from ScreenBuffer, not from the sheet.
    EXPECT_FALSE(hoverStatusButton(e, 300, 300));
    EXPECT_TRUE(sameRect(run.visible(), 71, 48, 88, 22, e.ScreenBuffer.view()));

    run.click(80, 55);
    EXPECT_EQ(e.loop.EngineMode, ModeStatusOverlay);
    EXPECT_TRUE(e.loop.OverlayActive);
    EXPECT_FALSE(e.loop.controls.panel) << "the toolbar is off";
    EXPECT_FALSE(e.loop.BusyEffect);
    EXPECT_TRUE(sameRect(run.visible(), 71, 48, 88, 22, sheets.statusButton.view(), 0, 22));
    EXPECT_TRUE(sameRect(run.visible(), 168, 4, 560, 160, e.training.statusImage.view(), 0, 0));
    // The overlay's '2' of 42 at its place, over the sheet drawn on the scene.
    Image plainStatus = crop(e.SceneBuffer, 168, 4, 560, 160);
    drawStackedMasked(plainStatus, 0, sheets.status, 0);
    EXPECT_TRUE(maskedBlockShows(e.training.statusImage.view(), plainStatus.view(), 103, 103, sheets.digits, 16, 0, 16,
                                 8, 16));
    EXPECT_EQ(e.loop.TextWait, WaitPageEnd);

    // The point is outside both the overlay and the button, and the button pressed is the right
    // one: closing does not depend on where the click lands.
    run.click(300, 300, MouseButton::Right);
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
    EXPECT_FALSE(e.loop.OverlayActive);
    EXPECT_TRUE(e.loop.controls.panel);
    EXPECT_EQ(e.loop.TextWait, WaitPageEnd) << "the closing click is the overlay's";
    EXPECT_TRUE(sameRect(run.visible(), 71, 48, 88, 22, sheets.statusButton.view(), 0, 0));
    EXPECT_TRUE(sameRect(run.visible(), 472, 10, 320, 100, e.training.parameterA.view(), 0, 0))
        << "the panels the overlay covered come back";
    // This block was under the overlay but lies left of panel A, so the bare scene must be back
    // there.
    EXPECT_TRUE(sameRect(run.visible(), 200, 20, 250, 140, e.SceneBuffer.view()));
}

}  // namespace
}  // namespace orv::test
