// The training screen end to end on the headless platform: opening over the scene with
// every character's numbers, picking by pointer, confirming back to the old scene, and
// a save taken on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "graphics/Blend.h"
#include "modes/TrainingFixture.h"
#include "persistence/Persistence.h"
#include "persistence/SaveSlotFile.h"
#include "platform/Files.h"

namespace orv::test {
namespace {

// Compares the whole picture area, so a single wrong pixel anywhere fails the test.
bool sameImage(const PixelView& shown, const Image& image) {
    return sameRect(shown, 0, 0, PictureWidth, PictureHeight, image.view());
}

// Character i's number n is V(100 + 100i + 2n), so the values in row 3 go to V400, V402 and V404.
// The middle number has four places, the others three, and excess leading digits are cut: 12345
// shows as 2345 and 123456 as 456.
TEST(TrainingScreen, TheNumbersStandRightAlignedAtTheirColumns) {
    const int32_t values[5][3] = {{7, 1234, 0}, {123, 56, 999}, {-5, 12345, 1000}, {123456, 8, 40}, {0, 0, 0}};
    TrainingGame game;
    TrainingRun run(game, [&](Engine& e) {
        for (int i = 0; i < 5; ++i)
            for (int n = 0; n < 3; ++n) e.vars.V[100 + 100 * i + 2 * n] = values[i][n];
    });
    // Copied before opening, because the screen draws its numbers into SceneBuffer itself and the
    // blend has to be checked against what lay beneath.
    const Image scene = run.e().SceneBuffer;
    run.open();
    ASSERT_EQ(run.e().loop.EngineMode, ModeTraining);
    const Image& digits = TrainingSheets().digits;
    const PixelView drawn = run.e().SceneBuffer.view();
    for (int i = 0; i < 5; ++i)
        for (int n = 0; n < 3; ++n) {
            const int count = n == 1 ? 4 : 3;
            const int x = 160 * i + (n == 1 ? 128 : 118), y = 364 + 18 * n;
            char text[16];
            const int length = std::snprintf(text, sizeof text, "%5d", values[i][n]);
            // Keeps the last five characters when the number is longer: 123456 becomes "23456", of
            // which the loop then reads the last three or four.
            const char* places = text + (length > 5 ? length - 5 : 0);
            for (int p = 5 - count; p <= 4; ++p) {
                // Places are 10 pixels apart. The last place comes out at 160i + 128 for both
                // lengths: 118 + 10 × (4 − 3) and 128 + 10 × (4 − 4).
                const int left = x + 10 * (p - count);
                const char c = places[p];
                // Spaces and the minus sign have no picture, so −5 shows only its 5 and the other
                // places keep the scene.
                if (c >= '0' && c <= '9')
                    EXPECT_TRUE(maskedBlockShows(drawn, scene.view(), left, y, digits, 8 * (c - '0'), 0, 16, 8, 16))
                        << "character " << i << " number " << n << " place " << p;
                else
                    EXPECT_TRUE(sameRect(drawn, left, y, 8, 16, scene.view())) << "character " << i << " number " << n;
            }
        }
}

// The fade starts at the old scene itself, so frame 0 equals it, and frame 8 of 16 is the even mix
// with weight 128.
TEST(TrainingScreen, OpensWithASixteenFrameFadeOverTheScene) {
    TrainingGame game;
    TrainingRun run(game, [](Engine& e) { e.vars.V[802] = 2; });
    const Image before = run.e().SceneBuffer;
    const size_t first = run.frames();
    run.open();
    Engine& e = run.e();
    const auto& frames = run.run.platform.frames;
    ASSERT_EQ(frames.size() - first, 17u) << "sixteen fade frames and the screen with its options";
    EXPECT_TRUE(sameImage(frames[first].view(), before));
    Image half(PictureWidth, PictureHeight);
    blendImages(e.SceneBuffer, before, 128, half);
    EXPECT_TRUE(sameImage(frames[first + 8].view(), half));
    // The final frame is compared with ScreenBuffer, since the options are drawn there and are not
    // part of the faded SceneBuffer.
    EXPECT_TRUE(sameImage(frames.back().view(), e.ScreenBuffer));
    EXPECT_FALSE(e.text.WindowShown);
    EXPECT_EQ(e.training.hovered, HoverUnknown);
}

// Each option shows its look's own rows on its own rows of the screen: the chosen and
// the lit rows too, not the sheet's first rows nor the option's first screen row.
TEST(TrainingScreen, OptionsShowTheirLookOnTheirOwnRows) {
    TrainingGame game;
    // Only character 3 has option 1 chosen. The others stay at 0, which counts as option 0 being
    // chosen, not as no choice.
    TrainingRun run(game, [](Engine& e) { e.vars.V[803] = 1; });
    run.open();
    Engine& e = run.e();
    const TrainingSheets sheets;
    PBMouseMove(e, 160 * 4 + 30, 435 + 80 + 3);  // character 4, option 2
    struct Case {
        const char* name;
        int character, row, look;
    } cases[] = {{"plain", 0, 1, 0}, {"chosen by default", 0, 0, 1}, {"chosen", 3, 1, 1}, {"lit", 4, 2, 2}, {"plain beside", 4, 1, 0}};
    for (const Case& c : cases)
        EXPECT_TRUE(maskedBlockShows(run.visible(), e.SceneBuffer.view(), 160 * c.character + 25, 435 + 40 * c.row,
                                     sheets.options, 128 * c.row, 64 * c.look, 64 * c.look + 32, 128, 32))
            << c.name;
    EXPECT_TRUE(maskedBlockShows(run.visible(), e.SceneBuffer.view(), 706, 564, sheets.confirm, 0, 0, 32, 80, 32));
    PBMouseMove(e, 740, 580);
    // The confirm button's lit picture is the third block, from row 128, with its mask from row
    // 160.
    EXPECT_TRUE(maskedBlockShows(run.visible(), e.SceneBuffer.view(), 706, 564, sheets.confirm, 0, 128, 160, 80, 32));
    // Moving within one item draws nothing again.
    const size_t frames = run.frames();
    PBMouseMove(e, 745, 585);
    EXPECT_EQ(run.frames(), frames);
}

// With 64 rows the options sheet has no block for the chosen look at row 64 or the lit look at row
// 128. Those options must leave the scene bare, while plain ones are still drawn.
TEST(TrainingScreen, ASheetSmallerThanTheLayoutSkipsWhatItCannotServe) {
    TrainingSheets sheets;
    sheets.options = stackedSheet(384, 32, 3);  // the plain look only
    sheets.confirm = stackedSheet(40, 32, 4);   // too narrow for the button
    TrainingGame game(TrainingScript, sheets);
    TrainingRun run(game);
    run.open();
    Engine& e = run.e();
    PBMouseMove(e, 160 + 40, 435 + 5);  // character 1, option 0: lit
    const PixelView shown = run.visible();
    EXPECT_TRUE(maskedBlockShows(shown, e.SceneBuffer.view(), 25, 435 + 40, sheets.options, 128, 0, 32, 128, 32));
    EXPECT_TRUE(sameRect(shown, 25, 435, 128, 32, e.SceneBuffer.view())) << "no chosen look to draw";
    EXPECT_TRUE(sameRect(shown, 185, 435, 128, 32, e.SceneBuffer.view())) << "no lit look to draw";
    EXPECT_TRUE(sameRect(shown, 706, 564, 80, 32, e.SceneBuffer.view()));
}

// A pick is not a toggle: clicking the chosen option again plays the sound but keeps the value.
// The right button and a click on empty space do neither.
TEST(TrainingScreen, APickByPointerSetsTheVariableAndASecondClickLeavesIt) {
    TrainingGame game;
    TrainingRun run(game);
    run.open();
    Engine& e = run.e();
    run.click(160 + 40, 435 + 40 + 5);  // character 1, option 1
    EXPECT_EQ(e.vars.V[801], 1);
    EXPECT_EQ(run.count("play se SSE03"), 1);
    run.click(160 + 40, 435 + 40 + 5);
    EXPECT_EQ(e.vars.V[801], 1);
    EXPECT_EQ(run.count("play se SSE03"), 2);
    run.click(160 + 40, 435 + 40 + 5, MouseButton::Right);
    run.click(400, 200);  // nothing there
    EXPECT_EQ(run.count("play se SSE03"), 2);
    for (int j : {0, 2, 3, 4}) EXPECT_EQ(e.vars.V[800 + j], 0);
    EXPECT_EQ(e.loop.EngineMode, ModeTraining);
}

// V801 becomes 2, and the script's `V010=V801+1` then proves with 3 that it went on after the
// confirmation and saw the pick.
TEST(TrainingScreen, ConfirmFadesBackToTheOldSceneAndTheScriptGoesOn) {
    TrainingGame game;
    TrainingRun run(game);
    const Image before = run.e().SceneBuffer;
    run.open();
    Engine& e = run.e();
    run.click(160 * 1 + 30, 435 + 80 + 2);  // V801 = 2
    // Other code reuses the previous-screen image while the screen is up.
    e.PreviousScreen.fillAll(0x123456);
    const Image training = e.SceneBuffer;
    // The pointer moves onto the button before frames are counted, so the redraw for the lit
    // button is not among the seventeen.
    PBMouseMove(e, 740, 580);
    const size_t first = run.frames();
    run.click(740, 580);
    EXPECT_EQ(run.count("play se SSE01"), 1);
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
    EXPECT_FALSE(e.loop.BusyEffect);
    const auto& frames = run.run.platform.frames;
    ASSERT_EQ(frames.size() - first, 17u) << "sixteen fade frames and the old scene";
    // The fade back starts from the training scene without its options, which is why the first
    // frame is compared with the saved SceneBuffer.
    EXPECT_TRUE(sameImage(frames[first].view(), training));
    EXPECT_TRUE(sameImage(frames.back().view(), before));
    EXPECT_TRUE(sameImage(e.SceneBuffer.view(), before));
    EXPECT_TRUE(sameImage(e.ScreenBuffer.view(), before));
    run.run.start();
    EXPECT_EQ(e.vars.V[10], 3);
    EXPECT_EQ(e.loop.TextWait, WaitPageEnd);
}

// The first run after saving picks option 0 and ends with V010 at 1. Loading must undo this, so
// V010 is back at 0, and a new pick of option 2 must lead the script to 3.
TEST(TrainingScreen, AQuickSaveOnTheScreenLoadsBackIntoIt) {
    TrainingGame game;
    TrainingRun run(game);
    run.open();
    Engine& e = run.e();
    quickSave(e);
    const auto bytes = readWholeFile(slotFileName(QuickSaveSlot));
    ASSERT_TRUE(bytes);
    const std::string header(bytes->begin(), bytes->begin() + SlotHeaderSize);
    EXPECT_NE(header.find("(Map)"), std::string::npos);
    run.click(160 + 30, 435 + 5);
    run.click(740, 580);
    run.run.start();
    ASSERT_EQ(e.vars.V[10], 1);
    quickLoad(e);
    // Loading alone is not taken to bring the screen up, so passes run until the training mode is
    // reached.
    run.open();
    EXPECT_EQ(e.loop.EngineMode, ModeTraining);
    EXPECT_EQ(e.vars.V[10], 0);
    run.click(160 + 30, 435 + 80 + 5);
    run.click(740, 580);
    run.run.start();
    EXPECT_EQ(e.vars.V[10], 3);
}

}  // namespace
}  // namespace orv::test
