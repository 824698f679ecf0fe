/*
 * Plays the fixture's game on the headless platform and checks the viewer from the script command
 * that opens it to the return to the script. A test builds a ViewerGame, starts a ViewerRun on it,
 * runs passes until the viewer is open, then moves or clicks and compares both the engine's state
 * and the visible pixels. Mouse calls take effect at once, so many checks follow a click directly;
 * fades and script progress need further passes.
 */
#include <gtest/gtest.h>

#include "persistence/GlobalData.h"
#include "persistence/Persistence.h"
#include "platform/Files.h"
#include "screens/viewer/ViewerFixture.h"
#include "script/Choices.h"

namespace orv::test {
namespace {

// "main" shows two of the gallery's pictures, then opens the gallery; after EXIT it
// marks that it went on.
const char* const GalleryMain = "*gra ab1 0\n*gra AB3 0\n*viewer view_1\n!V001=1\n=\n";

bool showsColour(const PixelView& view, int x, int y, int width, int height, uint32_t colour) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (colourAt(view, column, row) != colour) return false;
    return true;
}

// Mixes each colour channel on its own, with `level` as the lit picture's share of 256. At level
// 120, PageColour 0x204060 and LitColour 0xC0A080 give 0x6B6D6F; the blue byte is (128 * 120 + 96
// * 136) >> 8 = 111.
uint32_t blendedColour(uint32_t page, uint32_t lit, int level) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((lit >> shift) & 0xFF) * level + ((page >> shift) & 0xFF) * (256 - level)) >> 8) << shift;
    return out;
}

// ab1 holds bit 0 and ab3 bit 2, which makes 0x05. PAGE0 is a page background that no entry lists,
// so showing it marks nothing. The byte after the first must stay 0, because cgfull may set only
// the bits of listed pictures.
TEST(Viewer, GraAndCgfullSetTheListedPicturesBitsInTheGlobalData) {
    struct Case {
        const char* name;
        const char* main;
        uint8_t bits;  // the first byte of the viewer block
    } cases[] = {
        {"gra marks a listed picture, in any case", "*gra ab1 0\n*gra AB3 0\n*gra PAGE0 0\n=\n", 0x05},
        {"cgfull marks all eight", "*cgfull\n=\n", 0xFF},
    };
    for (const Case& k : cases) {
        ViewerGame game(k.main);
        ViewerRun run(game);
        // Gives the script time to reach its end before the data is written.
        run.run.passes(20);
        saveGlobalData(run.e());
        const auto file = readWholeFile(GlobalDataFileName);
        ASSERT_TRUE(file && file->size() == size_t(GlobalDataFileSize)) << k.name;
        EXPECT_EQ((*file)[ViewerBlockOffset], k.bits) << k.name;
        EXPECT_EQ((*file)[ViewerBlockOffset + 1], 0) << k.name;
    }
}

// An entry with at least one seen picture gets PLATE2 and one with none gets PLATE. The hundreds
// place at x 270 shows the bare page, since leading zeros are not drawn.
TEST(Viewer, APageShowsItsPlatesAndTheCompletionFigure) {
    ViewerGame game(GalleryMain);
    ViewerRun run(game);
    run.until(ModeViewer);
    ASSERT_EQ(run.e().loop.EngineMode, ModeViewer);
    EXPECT_EQ(run.e().viewer.ViewName, "VIEW_1");
    EXPECT_EQ(run.e().vars.S[0], 2);
    const PixelView v = run.visible();
    EXPECT_TRUE(showsColour(v, 50, 100, 100, 80, throughFullMask(Plate2Colour))) << "two of four seen";
    EXPECT_TRUE(showsColour(v, 200, 100, 100, 80, throughFullMask(PlateColour))) << "none seen";
    EXPECT_TRUE(showsColour(v, 400, 300, 50, 50, PageColour));
    // 2 of 8 pictures seen: 25 %.
    EXPECT_TRUE(showsColour(v, 294, 5, 24, 36, digitColour(2)));
    EXPECT_TRUE(showsColour(v, 318, 5, 24, 36, digitColour(5)));
    EXPECT_TRUE(showsColour(v, 270, 5, 24, 36, PageColour));
}

// The percentage is cut, not rounded: 37 of 120 is 30.8 and shows 30. Digits are aligned to the
// right on places 24 pixels apart, so a single digit stands at 318. A total of zero counts as
// complete and must not be divided by.
TEST(Viewer, CompletionDigitsFollowTheCounts) {
    struct Case {
        int seen, total;
        std::vector<std::pair<int, int>> digits;  // digit, x
    } cases[] = {
        {37, 120, {{3, 294}, {0, 318}}},
        {5, 120, {{4, 318}}},
        {120, 120, {{1, 270}, {0, 294}, {0, 318}}},
        {0, 0, {{1, 270}, {0, 294}, {0, 318}}},
    };
    for (const Case& k : cases) {
        CompletionDigit out[3];
        const int count = completionDigits(k.seen, k.total, out);
        std::vector<std::pair<int, int>> got;
        for (int i = 0; i < count; ++i) got.push_back({out[i].digit, out[i].x});
        EXPECT_EQ(got, k.digits) << k.seen << " of " << k.total;
    }
}

// Hovering shows the lit picture in full without waiting for a pass. The fade starts lower, at 8 *
// 15 = 120 of 256 in the first pass after the pointer leaves, and loses 8 a pass; the 15 passes
// that follow bring it to zero.
TEST(Viewer, AHoveredEntryGlowsAndFadesBackInSixteenPasses) {
    ViewerGame game(GalleryMain);
    ViewerRun run(game);
    run.until(ModeViewer);
    run.move(60, 110);
    EXPECT_EQ(run.e().viewer.HoverItem, 1);
    EXPECT_TRUE(showsColour(run.visible(), 50, 100, 100, 80, LitColour)) << "at its brightest";
    run.run.passes(3);
    EXPECT_TRUE(showsColour(run.visible(), 50, 100, 100, 80, LitColour)) << "it stays lit while hovered";
    run.move(400, 300);
    run.run.passes(1);
    const uint32_t plate2 = throughFullMask(Plate2Colour);
    EXPECT_TRUE(showsColour(run.visible(), 50, 100, 100, 80, blendedColour(plate2, LitColour, 8 * 15)));
    run.run.passes(15);
    EXPECT_TRUE(showsColour(run.visible(), 50, 100, 100, 80, plate2)) << "faded back";
    EXPECT_EQ(run.e().viewer.GlowCounters[1], 0);
}

// P2 is 20 pixels wide and ends at the right edge, x 800. A copy 8 pixels wider would run on into
// columns 0 to 7 of the next row, which is why the last check starts at row 561 and not 560.
TEST(Viewer, AGlowAtTheRightEdgeStaysInsideThePictureArea) {
    ViewerGame game(GalleryMain);
    ViewerRun run(game);
    run.until(ModeViewer);
    run.move(790, 570);
    EXPECT_EQ(run.e().viewer.HoverItem, ViewItemPageButton + 2);
    run.move(400, 300);
    run.run.passes(1);
    EXPECT_TRUE(showsColour(run.visible(), 780, 560, 20, 30, blendedColour(PageColour, LitColour, 8 * 15)));
    EXPECT_TRUE(showsColour(run.visible(), 0, 561, 8, 30, PageColour)) << "the rounded-up width does not wrap";
}

// With two pages, PREV on page 0 leads to page 1 and NEXT there leads back to 0. The fifth and
// sixth numbers of P1 limit it to page 1, so the same point hits nothing before the turn.
TEST(Viewer, NavigationWrapsAndPageButtonsKeepToTheirPages) {
    ViewerGame game(GalleryMain);
    ViewerRun run(game);
    run.until(ModeViewer);
    Engine& e = run.e();
    EXPECT_EQ(viewerHitTest(e, 360, 560), 0) << "P1 shows on page 1 only";
    run.click(610, 560);  // PREV on page 0
    EXPECT_EQ(e.viewer.ViewPage, 1);
    EXPECT_TRUE(showsColour(run.visible(), 400, 300, 10, 10, 0x101010));
    EXPECT_EQ(viewerHitTest(e, 360, 560), ViewItemPageButton + 1);
    EXPECT_EQ(viewerHitTest(e, 510, 410), 0) << "entry 80 is drawn but never hit";
    EXPECT_TRUE(showsColour(run.visible(), 500, 400, 100, 80, throughFullMask(PlateColour)));
    run.click(710, 560);  // NEXT on the last page
    EXPECT_EQ(e.viewer.ViewPage, 0);
    EXPECT_EQ(viewerHitTest(e, 705, 10), 0) << "a view's own button is left out";
    EXPECT_EQ(viewerHitTest(e, 745, 10), ViewItemViewButton + 2);
}

// Entry 1 lists four pictures but only ab1 and ab3 were seen, so the clicks give ab1, ab3 and ab1
// again, passing over the others. The tall picture has 1200 rows: the first click shows rows 600
// to 1199, the second ends at rows 0 to 599.
TEST(Viewer, AnEntryShowsItsSeenPicturesInTurnAndATallOneScrolls) {
    ViewerGame game("*gra ab1 0\n*gra ab3 0\n*gra atall 0\n*viewer VIEW_1\n=\n");
    ViewerRun run(game);
    run.until(ModeViewer);
    for (uint32_t expected : {0x111111u, 0x333333u, 0x111111u}) {
        run.click(60, 110);
        EXPECT_TRUE(run.e().viewer.PictureShowing);
        EXPECT_TRUE(showsColour(run.visible(), 0, 0, 800, 600, expected));
    }
    run.click(60, 110, MouseButton::Middle);
    EXPECT_FALSE(run.e().viewer.PictureShowing) << "the middle button closes";
    const Image tall = patternImage(800, 1200, 3);
    run.click(360, 110);
    EXPECT_TRUE(sameRect(run.visible(), 0, 0, 800, 600, tall.view(), 0, 600)) << "first its bottom";
    // The screen buffer keeps its normal height although the picture is twice as tall.
    EXPECT_EQ(run.e().ScreenBuffer.height(), PictureHeight);
    run.click(360, 110);
    EXPECT_TRUE(sameRect(run.visible(), 0, 0, 800, 600, tall.view(), 0, 0)) << "then scrolled to its top";
    run.click(360, 110, MouseButton::Right);
    EXPECT_FALSE(run.e().viewer.PictureShowing);
    EXPECT_TRUE(showsColour(run.visible(), 400, 300, 50, 50, PageColour));
}

// The script sets S[0] to 0 first, so the final check can tell the restored value from the 2 that
// an open view puts there.
TEST(Viewer, ExitRestoresTheSaveStateAndTheScriptGoesOn) {
    for (int view : {1, 3}) {
        const std::string main = "!S000=0\n*viewer VIEW_" + std::to_string(view) + "\n!V001=1\n=\n";
        ViewerGame game(main);
        ViewerRun run(game);
        run.until(ModeViewer);
        ASSERT_EQ(run.e().loop.EngineMode, ModeViewer) << view;
        EXPECT_FALSE(run.e().loop.controls.saveItem);
        run.click(20, 560);
        run.run.passes(5);
        EXPECT_EQ(run.e().loop.EngineMode, ModeScript) << view;
        EXPECT_EQ(run.e().vars.S[0], 0) << view;
        EXPECT_EQ(run.e().vars.V[1], 1) << view;
    }
}

// The scene's text waits for the player, so the replay is still running when the title is asked
// for. V[5] shows that STITLE ran, and S[0] must be back at its value from before the view,
// although the replay did not end by itself.
TEST(Viewer, GoingBackToTheTitleFromAReplayGivesSavingBack) {
    ViewerGame game("!S000=0\n*viewer VIEW_2\n=\n", {{"scene", "ever on\n=\nagain\n=\n"}, {"STITLE", "!V005=1\n=\n"}});
    ViewerRun run(game, [](Engine& e) { e.vars.E.set(5, true); });
    run.until(ModeViewer);
    Engine& e = run.e();
    run.click(60, 110);
    ASSERT_EQ(e.script.ReplayOrigin, 1);
    returnToTitle(e);
    run.run.passes(10);
    EXPECT_EQ(e.vars.V[5], 1);
    EXPECT_EQ(e.vars.S[0], 0);
    EXPECT_FALSE(e.viewer.open);
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
}

TEST(Viewer, AMissingViewChangesNothing) {
    ViewerGame game("!S000=0\n*viewer NOWHERE\n!V001=1\n=\n");
    ViewerRun run(game);
    run.run.passes(10);
    EXPECT_EQ(run.e().loop.EngineMode, ModeScript);
    EXPECT_EQ(run.e().vars.S[0], 0);
    EXPECT_TRUE(run.e().loop.controls.loadItem);
    EXPECT_EQ(run.e().vars.V[1], 1);
}

// Stopping clears both S[3] and CurrentTrack, so NEXT must take the track from a separate memory
// of the last one played. While a track plays, NEXT leaves it alone.
TEST(Viewer, TheMusicRoomPlaysStopsAndResumes) {
    ViewerGame game("*viewer VIEW_3\n=\n");
    ViewerRun run(game);
    run.until(ModeViewer);
    Engine& e = run.e();
    run.click(210, 110);
    EXPECT_EQ(e.vars.S[3], 2);
    run.click(610, 560);  // PREV stops
    EXPECT_EQ(e.vars.S[3], 0);
    EXPECT_EQ(e.viewer.CurrentTrack, 0);
    run.click(710, 560);  // NEXT plays the last track again
    EXPECT_EQ(e.vars.S[3], 2);
    run.click(60, 110);
    EXPECT_EQ(e.vars.S[3], 1);
    run.click(710, 560);  // NEXT while playing does nothing
    EXPECT_EQ(e.vars.S[3], 1);
}

// The view is opened from a called script, so the return must restore a call depth of 1 with
// "main" on the stack. The first scene changes the music and ends with *vend; the second starts at
// a label and ends with *exit inside another called script, which leaves a deeper stack to undo.
TEST(Viewer, AReplayedSceneReturnsWithScriptPositionCallDepthAndMusic) {
    ViewerGame game("*call sub\n=\n", {{"sub", "*viewer VIEW_2\n!V002=7\n=\n"},
                                      {"scene", "*music 9\n*vend\n:second\n!V003=1\n*call deeper\n"},
                                      {"deeper", "*exit\n"}});
    ViewerRun run(game, [](Engine& e) {
        e.vars.E.set(5, true);
        e.vars.E.set(6, true);
        e.vars.E.set(7, true);
    });
    run.until(ModeViewer);
    Engine& e = run.e();
    ASSERT_EQ(e.loop.EngineMode, ModeViewer);
    // Taken while the view is open; each replay has to come back to exactly this place in "sub".
    const int32_t position = e.script.ScriptPos;
    EXPECT_EQ(e.vars.S[3], 4);
    run.click(360, 110);  // a scene whose script is missing
    EXPECT_EQ(e.loop.EngineMode, ModeViewer);
    EXPECT_EQ(e.script.ReplayOrigin, 0);
    for (int entry : {1, 2}) {
        run.click(60 + 150 * (entry - 1), 110);
        EXPECT_EQ(e.script.ReplayOrigin, 1);
        EXPECT_EQ(e.loop.EngineMode, ModeScript);
        EXPECT_FALSE(e.loop.controls.saveItem) << "no saving during a replay";
        EXPECT_FALSE(e.loop.controls.loadItem);
        // No pass has run since the click, so the keys arrive before the scene's first line.
        for (char letter : {'S', 'L', 'Q'}) FormKeyPress(e, Key::Letter, letter);
        EXPECT_EQ(e.OpenDialog, nullptr) << "the keys open no save or load dialog";
        EXPECT_FALSE(fileExists("save/save99.dat")) << "nor save quickly";
        run.until(ModeViewer);
        EXPECT_EQ(e.script.ReplayOrigin, 0) << entry;
        EXPECT_EQ(e.script.CurrentScriptName, "sub");
        EXPECT_EQ(e.script.ScriptPos, position);
        EXPECT_EQ(e.script.CallDepth, 1);
        EXPECT_EQ(e.script.CallStack[0].name, "main");
        EXPECT_EQ(e.vars.S[3], 4) << "the view's music again";
    }
    // The first scene ends before the label is reached, so only the second entry can have set
    // V[3].
    EXPECT_EQ(e.vars.V[3], 1) << "the second scene started at its label";
    run.click(20, 560);
    run.run.passes(5);
    EXPECT_EQ(e.vars.V[2], 7);
}

}  // namespace
}  // namespace orv::test
