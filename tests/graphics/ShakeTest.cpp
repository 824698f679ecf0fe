// The window shake: its sequence of offsets from home and its way back home, and the
// picture moving in its place where the window cannot.
#include <gtest/gtest.h>

#include "graphics/Animation.h"
#include "graphics/MotionFixture.h"
#include "graphics/RecordingPlatform.h"

namespace orv::test {
namespace {

// Builds the log lines expected for a list of offsets. The offsets are distances from home, not
// from the previous position.
std::vector<std::string> windowMoves(const std::vector<std::pair<int, int>>& offsets) {
    std::vector<std::string> moves;
    for (const auto& [dx, dy] : offsets) moves.push_back("window " + std::to_string(dx) + " " + std::to_string(dy));
    return moves;
}

// The offset changes sign at each move and shrinks by 2 until it is 0. Amplitude 6 gives 6, -4, 2,
// 0, and the default starts at 20. Vertical shakes start upwards, horizontal ones to the right. An
// unknown mode or an amplitude of 0 logs no move at all, not even the one home.
TEST(Shake, MovesTheWindowByItsModeAndComesHome) {
    struct Row {
        const char* name;
        const char* argument;
        std::vector<std::pair<int, int>> offsets;
    };
    for (const Row& row : {
             Row{"vertical by default", "0",
                 {{0, -20}, {0, 18}, {0, -16}, {0, 14}, {0, -12}, {0, 10}, {0, -8}, {0, 6}, {0, -4}, {0, 2}, {0, 0}}},
             Row{"horizontal, amplitude and period", "1,6,30", {{6, 0}, {-4, 0}, {2, 0}, {0, 0}}},
             Row{"an unknown mode waits without moving", "7,4,20", {}},
             Row{"no amplitude", "0,0", {}},
             Row{"a negative period waits nothing", "0,4,-5", {{0, -4}, {0, 2}, {0, 0}}},
         }) {
        SCOPED_TRACE(row.name);
        MotionRun m(std::string("*shake ") + row.argument + "\n!V001=1\n=\n");
        int left, top;
        // Home is read before the script runs, as the final position is compared with it.
        m.run.platform.windowPosition(left, top);
        const uint32_t start = m.run.platform.tickMs();
        while (m.engine.vars.V[1] == 0 && m.run.platform.tickMs() - start < 5000) m.run.passes(1);
        EXPECT_EQ(m.logged("window "), windowMoves(row.offsets));
        int afterLeft, afterTop;
        m.run.platform.windowPosition(afterLeft, afterTop);
        EXPECT_EQ(std::pair(afterLeft, afterTop), std::pair(left, top));
        EXPECT_FALSE(m.engine.loop.BusyEffect || m.engine.loop.EffectInterruptible);
    }
}

TEST(Shake, RandomModeJumpsToNeighbouringDirections) {
    MotionRun m("*shake 2,10,50\n=\n");
    m.run.runMs(1000);
    std::vector<std::string> moves = m.logged("window ");
    // Amplitudes 10, 8, 6, 4, 2 and the return home. The count is asserted because the loop
    // indexes the first five.
    ASSERT_EQ(moves.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        int dx = 0, dy = 0;
        std::sscanf(moves[i].c_str(), "window %d %d", &dx, &dy);
        const int a = 10 - 2 * int(i);
        // The direction is random, so only its form is checked: each axis is 0 or the full
        // amplitude either way, and not both are 0. That leaves eight directions. A line that
        // failed to parse keeps 0, 0 and fails too.
        EXPECT_TRUE((dx == 0 || std::abs(dx) == a) && (dy == 0 || std::abs(dy) == a) && (dx != 0 || dy != 0)) << moves[i];
    }
    EXPECT_EQ(moves.back(), "window 0 0");
}

// In full screen the window stays; the picture moves within the picture area.
TEST(Shake, MovesThePictureWhereTheWindowCannotMove) {
    TempDir config;
    RecordingPlatform platform;
    platform.movable = false;
    EngineOptions options;
    options.configDir = config.path;
    Engine engine(platform, options);
    Image picture(PictureWidth, PictureHeight);
    // The colour edge at row 300 makes the vertical offset readable from two neighbouring pixels.
    picture.fill({0, 0, PictureWidth, 300}, 0x3050A0);
    picture.fill({0, 300, PictureWidth, 300}, 0xA05030);
    // The shake moves what is on screen, so the picture is put straight into the visible area.
    platform.copyToPictureArea(picture.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
    commandShake(engine, "0,4,20");
    EXPECT_TRUE(platform.moves.empty()) << "the window itself never moves";
    ASSERT_EQ(platform.frames.size(), 3u);  // up 4, down 2, home
    // Up by 4 brings the edge from row 300 to row 296 and leaves rows 596 to 599 uncovered.
    EXPECT_EQ(colourAt(platform.frames[0], 10, 295), 0x3050A0u);
    EXPECT_EQ(colourAt(platform.frames[0], 10, 296), 0xA05030u) << "moved up by 4";
    EXPECT_EQ(colourAt(platform.frames[0], 10, 597), 0u) << "the uncovered band is black";
    // Down by 2 from home puts the edge at row 302 and leaves rows 0 and 1 uncovered. Each frame
    // is made from the unmoved picture, so the shift of the frame before does not add up.
    EXPECT_EQ(colourAt(platform.frames[1], 10, 301), 0x3050A0u) << "moved down by 2";
    EXPECT_EQ(colourAt(platform.frames[1], 10, 1), 0u);
    // The outermost rows and both sides of the edge show that no black band or shift remains.
    for (int y : {0, 299, 300, 599}) EXPECT_EQ(colourAt(platform.frames[2], 10, y), colourAt(picture, 10, y)) << y;
}

}  // namespace
}  // namespace orv::test
