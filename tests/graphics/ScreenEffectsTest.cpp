// The special command's effects on a recording headless platform: which frames were
// shown, where the window went, and what the screen holds afterwards.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "graphics/PictureCommands.h"
#include "graphics/RecordingPlatform.h"
#include "graphics/SceneFixture.h"
#include "platform/TextDrawing.h"

namespace orv::test {
namespace {

// Rows of a different grey every 20 pixels, so that a moved picture shows where it went.
Image bandedPicture() {
    // Greys run from 40 (0x28) in rows 0 to 19 up to 185 in rows 580 to 599, so no band is black
    // and black in a frame can only be uncovered area.
    Image picture(PictureWidth, PictureHeight);
    for (int y = 0; y < PictureHeight; ++y) picture.fill({0, y, PictureWidth, 1}, 0x010101u * (40 + y / 20 * 5));
    return picture;
}

// Opens the window at (100, 200), the home position the jolt test measures from, and puts the
// banded picture on screen before a command runs.
struct SpecialRun {
    SpecialRun() : engine(platform, options()) {
        platform.openWindow("test", 100, 200);
        initialiseScene(engine);
        showImage(engine, bandedPicture());
        // Showing the picture records frames too. Dropping them makes frame 0 the first one the
        // command itself shows.
        platform.frames.clear();
    }
    EngineOptions options() {
        EngineOptions result;
        result.configDir = config.path;
        return result;
    }
    // Members are built in this order, and the engine's initialiser calls options(), which reads
    // config.path, and takes the platform. Both must therefore stay declared ahead of the engine.
    TempDir config;
    RecordingPlatform platform;
    Engine engine;
};

TEST(SpecialEffect, WhiteFlashAlternatesSevenTimesAndEndsOnThePicture) {
    SpecialRun run;
    uint32_t before = run.platform.tickMs();
    commandSpecial(run.engine, "0");
    // Seven flashes give seven white frames and seven picture frames. The assertion also stops the
    // test before the loop could index past the end.
    ASSERT_EQ(run.platform.frames.size(), 14u);
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(colourAt(run.platform.frames[i], 5, 5), i % 2 == 0 ? 0xFFFFFFu : 0x282828u) << "frame " << i;
    EXPECT_EQ(run.platform.tickMs() - before, 14u * 20u);
}

TEST(SpecialEffect, JoltMovesTheWindowUpAndDownTenTimesThenBack) {
    SpecialRun run;
    commandSpecial(run.engine, "1");
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 10; ++i) expected.push_back({100, i % 2 == 0 ? 180 : 220});
    // The ten moves swing 20 pixels either side of the home row, 200, and the eleventh returns
    // there.
    expected.push_back({100, 200});
    EXPECT_EQ(run.platform.moves, expected);
}

TEST(SpecialEffect, JoltMovesThePictureWhereTheWindowCannotMove) {
    SpecialRun run;
    run.platform.movable = false;
    Image picture = bandedPicture();
    commandSpecial(run.engine, "1");
    EXPECT_TRUE(run.platform.moves.empty());
    // Ten displaced frames and one at home, matching the eleven window moves of the movable case.
    ASSERT_EQ(run.platform.frames.size(), 11u);
    const Image& up = run.platform.frames[0];
    // Moved up by 20, the top row shows picture row 20 (grey 45), and rows 580 to 599 have nothing
    // left to show.
    EXPECT_EQ(colourAt(up, 0, 0), colourAt(picture, 0, 20));
    EXPECT_EQ(colourAt(up, 0, 580), 0u);
    const Image& down = run.platform.frames[1];
    EXPECT_EQ(colourAt(down, 0, 19), 0u);
    EXPECT_EQ(colourAt(down, 0, 20), colourAt(picture, 0, 0));
    // Row 580 was black in the first frame, so finding the picture there shows that the last frame
    // restored it in full.
    EXPECT_EQ(colourAt(run.platform.frames.back(), 0, 580), colourAt(picture, 0, 580));
}

TEST(SpecialEffect, DarkensTheScreenOutsideTheBand) {
    SpecialRun run;
    Engine& e = run.engine;
    e.ScreenBuffer.fillAll(0xC86432);
    commandSpecial(e, "2,100,500,8");
    // Each channel is halved outside the band: 200, 100, 50 become 100, 50, 25. The band includes
    // its first row, 100, and excludes its end row, 500.
    EXPECT_EQ(colourAt(e.ScreenBuffer, 0, 99), 0x643219u);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 0, 100), 0xC86432u);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 799, 499), 0xC86432u);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 799, 500), 0x643219u);
    EXPECT_EQ(colourAt(run.platform.pictureArea(), 799, 599), 0x643219u);
}

TEST(SpecialEffect, SepiaToneTurnsTheSceneSepia) {
    for (const char* argument : {"3", "4"}) {
        SpecialRun run;
        Engine& e = run.engine;
        e.SceneBuffer.fillAll(0x5A3C1E);
        commandSpecial(e, argument);
        EXPECT_EQ(colourAt(run.platform.pictureArea(), 10, 10), 0x0F2D3Cu) << argument;
        // The effect changes SceneBuffer itself as well as the visible area, so both are checked.
        EXPECT_EQ(colourAt(e.SceneBuffer, 10, 10), 0x0F2D3Cu) << argument;
    }
}

TEST(SpecialEffect, CompletionRateIsWrittenRightAlignedAt570) {
    SpecialRun run;
    Engine& e = run.engine;
    TextStyle style;
    style.pixelHeight = 32;
    // A zero width means that no font could be used on this machine, so there would be no text to
    // look for.
    if (measureText(style, "16") == 0) GTEST_SKIP() << "no face for plain text";
    // 38 * 100 / 228 is 16.67, so the expected 16 also shows that the rate is cut down, not
    // rounded to 17.
    for (int n = 1; n <= 38; ++n) e.vars.E.set(n, true);  // 38 of 228: 16 %
    e.vars.E.set(39, true);                                 // not among the counted flags
    // On a black picture every pixel that is not 0 belongs to the text.
    showImage(e, solidImage(PictureWidth, PictureHeight, 0));
    commandSpecial(e, "6");
    PixelView area = run.platform.pictureArea();
    int lit = 0, left = PictureWidth;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            if (colourAt(area, x, y) != 0) {
                ++lit;
                left = std::min(left, x);
                EXPECT_LT(x, 570) << "lit at " << x << "," << y;
                EXPECT_GE(y, 12) << "lit at " << x << "," << y;
            }
    // Without this, a screen with no text would pass the position checks inside the loop.
    EXPECT_GT(lit, 50);
    EXPECT_GE(left, 570 - measureText(style, "16"));
}

TEST(SpecialEffect, OtherSubCommandsDoNothing) {
    for (const char* argument : {"9", "", "x"}) {
        SpecialRun run;
        uint32_t before = run.platform.tickMs();
        commandSpecial(run.engine, argument);
        EXPECT_TRUE(run.platform.frames.empty()) << argument;
        EXPECT_EQ(run.platform.tickMs(), before) << argument;
    }
}

}  // namespace
}  // namespace orv::test
