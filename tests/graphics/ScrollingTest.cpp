// The pan across a large picture and the rolling credits: their first rows, their step
// counts and times, their cuts, and the clipping at their images' edges.
#include <gtest/gtest.h>

#include "graphics/MotionFixture.h"
#include "graphics/Scrolling.h"

namespace orv::test {
namespace {

// A picture whose every row has its own colour, so a frame tells which row it shows.
Image rowCoded(int width, int height) {
    // The low 16 bits, y * 3 + 1, differ for every row at the heights used here and are never 0,
    // so even row 0 can be told from the black around a small picture.
    Image image(width, height);
    for (int y = 0; y < height; ++y) image.fill({0, y, width, 1}, uint32_t(y * 3 + 1) | uint32_t(y / 80) << 16);
    return image;
}
// Must stay the same formula as in rowCoded, because the tests compare frames with it.
uint32_t rowColour(int y) { return uint32_t(y * 3 + 1) | uint32_t(y / 80) << 16; }

TEST(Scroll, PansFromTheBottomEdgeOneRowAStep) {
    struct Row {
        const char* name;
        const char* input;
        uint32_t clickMs;  // 0: none
    };
    // The picture is 640 rows high and the screen shows 600, so the pan has 40 rows to travel at
    // 10 ms each. The click at 200 ms falls about halfway through.
    for (const Row& row : {Row{"to its end", "", 0}, Row{"cut by a click", "200 click 5 5\n", 200}}) {
        SCOPED_TRACE(row.name);
        // V001 is set by the line after the command, so its value shows that the script went on
        // once the pan had ended.
        MotionRun m("*scroll CAPE,0,10,0\n!V001=1\n=\n", {}, {{"CAPE", rowCoded(800, 640)}}, row.input);
        m.run.runMs(3000);
        std::vector<ShownFrame> frames = m.frames();
        // At least one pan frame is needed, because frames[1] is the time base below.
        ASSERT_GE(frames.size(), 3u);
        // The pan's own frames lie between the transition's and the closing one.
        const int pans = int(frames.size()) - 2;
        if (row.clickMs == 0) {
            EXPECT_EQ(pans, 40);
        } else {
            EXPECT_LT(pans, 40);
            // frames[pans] is the last pan frame. It must lie less than one 10 ms step before the
            // click, so the pan neither ran on nor stopped early.
            EXPECT_LE(frames[size_t(pans)].timeMs, row.clickMs) << "no step after the click";
            EXPECT_GT(frames[size_t(pans)].timeMs + 10, row.clickMs);
        }
        EXPECT_EQ(colourAt(frames[0].picture, 10, 0), rowColour(40)) << "starts on the bottom 600 rows";
        for (int s = 0; s < pans; ++s) {
            // Step s shows row 40 - s at the top. An uncut pan ends its steps with row 1, and the
            // closing frame brings row 0.
            EXPECT_EQ(colourAt(frames[size_t(s) + 1].picture, 10, 0), rowColour(40 - s)) << s;
            EXPECT_EQ(frames[size_t(s) + 1].timeMs - frames[1].timeMs, uint32_t(10 * s)) << s;
        }
        EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 10, 0), rowColour(0)) << "ends at the top even when cut";
        EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 10, 599), rowColour(599));
        EXPECT_EQ(m.engine.vars.V[1], 1);
        EXPECT_EQ(m.engine.loop.EngineMode, ModeScript);
        // Flags left set here would keep the engine treating the finished pan as still running.
        EXPECT_FALSE(m.engine.loop.OverlayActive || m.engine.loop.BusyEffect);
    }
}

// Plans read x0, y0, dx, dy, distance. A 1200-row picture panned in direction 0 starts at row 600
// and moves up 600 rows. Direction 4 is unknown and gives an empty plan. Where the picture is no
// larger than the screen along the pan, start and distance are 0, never negative, while the step
// keeps its direction.
TEST(Scroll, PlansEachDirectionAndClipsSmallPictures) {
    struct Row {
        int direction, width, height;
        PanPlan plan;
    };
    for (const Row& row : {Row{0, 800, 1200, {0, 600, 0, -1, 600}}, Row{1, 1000, 600, {0, 0, 1, 0, 200}},
                           Row{2, 800, 900, {0, 0, 0, 1, 300}}, Row{3, 1000, 600, {200, 0, -1, 0, 200}},
                           Row{4, 1000, 900, {}}, Row{0, 800, 600, {0, 0, 0, -1, 0}},
                           Row{0, 400, 300, {0, 0, 0, -1, 0}}, Row{3, 300, 900, {0, 0, -1, 0, 0}}}) {
        PanPlan plan = planPan(row.direction, row.width, row.height);
        EXPECT_EQ(std::tuple(plan.x0, plan.y0, plan.dx, plan.dy, plan.distance),
                  std::tuple(row.plan.x0, row.plan.y0, row.plan.dx, row.plan.dy, row.plan.distance))
            << row.direction << " " << row.width << "x" << row.height;
    }
    // A picture exactly the picture area's size shows with its transition and returns.
    MotionRun m("*scroll CAPE,0,10,0\n=\n", {}, {{"CAPE", rowCoded(800, 600)}});
    m.run.runMs(500);
    // With a distance of 0 there are no pan frames, just the transition's and the closing one.
    EXPECT_EQ(m.frames().size(), 2u);
    EXPECT_EQ(m.logged("transition "), std::vector<std::string>{"transition 0"});
    // A smaller one sits in the top-left corner on black.
    MotionRun small("*scroll CAPE,2,10,0\n=\n", {}, {{"CAPE", rowCoded(300, 200)}});
    small.run.runMs(500);
    EXPECT_EQ(colourAt(small.engine.ScreenBuffer, 10, 10), rowColour(10));
    // Column 310 and row 210 lie just past the 300x200 picture. No row colour is 0, so 0 means
    // black background.
    EXPECT_EQ(colourAt(small.engine.ScreenBuffer, 310, 10), 0u);
    EXPECT_EQ(colourAt(small.engine.ScreenBuffer, 10, 210), 0u);
}

// Lines alternate between a bar of characters and nothing, so each band of 24 rows
// shows whether its line is where it should be.
std::string creditsText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += i % 2 == 0 ? "WWWWWWWW\n" : "\n";
    // The brace line ends the credits. The text after it would add a line, and so more frames, if
    // reading ran on.
    return text + "}\nnever shown\n";
}

bool bandHasText(const Image& picture, int top) {
    // The band is cut to the credits window, so rows that have scrolled out or not yet come in
    // count as empty, and a band wholly outside gives false.
    for (int y = std::max(top, CreditsTop); y < std::min(top + CreditsLineHeight, CreditsTop + CreditsWindowHeight); ++y)
        for (int x = CreditsLeft; x < CreditsLeft + 200; ++x)
            if (colourAt(picture, x, y) != 0) return true;
    return false;
}

TEST(Sroll, RollsOneRowAStepToTheLastLineAndStopsTheMusic) {
    MotionRun m("*sroll\n!V001=1\n=\n", {}, {}, "", Scripts{{"sroll", creditsText(12)}});
    m.run.runMs(5000);
    std::vector<ShownFrame> frames = m.frames();
    const int last = finalCreditsRow(12);
    // Pinned as a number so that the frame count and time below do not rest on finalCreditsRow
    // alone: 48 rows are two lines of 24.
    ASSERT_EQ(last, 48);
    ASSERT_EQ(int(frames.size()), 1 + last + 1) << "the black screen, one frame a row, the closing window";
    // frames[1] shows step 0 and the closing window shows step 48, which makes 48 waits of 30 ms,
    // 1440 ms in all.
    EXPECT_EQ(frames.back().timeMs - frames[1].timeMs, uint32_t(30 * last));
    // The start, a step that is no multiple of the line height, so that lines stand partly
    // scrolled, and the end. Step 48 is the closing window, at index 49.
    for (int step : {0, 17, last}) {
        const Image& picture = frames[size_t(step) + 1].picture;
        for (int line = 0; line < 12; ++line) {
            const int top = CreditsTop + CreditsLineHeight * line - step;
            // A line that has begun to leave at the top may have lost its visible part, so it is
            // not judged.
            if (top < CreditsTop) continue;
            EXPECT_EQ(bandHasText(picture, top + 2), line % 2 == 0) << "step " << step << " line " << line;
        }
        EXPECT_FALSE(bandHasText(picture, CreditsTop + CreditsLineHeight * 12 - step + 2))
            << "nothing below the last line at step " << step;
    }
    EXPECT_EQ(colourAt(frames.back().picture, 100, 300), 0u) << "the rest of the screen is black";
    EXPECT_EQ(m.engine.vars.V[1], 1);
    EXPECT_EQ(m.engine.loop.EngineMode, ModeScript);
    EXPECT_FALSE(m.engine.loop.OverlayActive);
}

// The same click at 500 ms comes in each row. With 12 lines the roll lasts 1440 ms, so without
// E999 the click does land during it and must change nothing. The 30-line credits are long enough
// to be cut clearly short.
TEST(Sroll, AClickEndsItOnlyWithE999AndShortCreditsDoNotRoll) {
    struct Row {
        const char* name;
        const char* script;
        int lines;
        bool cut;
    };
    const uint32_t clickMs = 500;
    for (const Row& row : {Row{"a click with E999", "!E999=1\n*sroll\n!V001=1\n=\n", 30, true},
                           Row{"a click without", "*sroll\n!V001=1\n=\n", 12, false},
                           Row{"fewer lines than the margin", "*sroll\n!V001=1\n=\n", 6, false}}) {
        SCOPED_TRACE(row.name);
        MotionRun m(row.script, {}, {}, std::to_string(clickMs) + " click 400 300\n",
                    Scripts{{"sroll", creditsText(row.lines)}});
        while (m.engine.vars.V[1] == 0 && m.run.platform.tickMs() < 30000) m.run.passes(1);
        std::vector<ShownFrame> frames = m.frames();
        // Keeps the subtraction and the index two from the end within the vector.
        ASSERT_GE(frames.size(), 2u);
        // The black screen, one frame a row, the closing window.
        const int rolled = int(frames.size()) - 2;
        if (row.cut) {
            EXPECT_LT(rolled, finalCreditsRow(row.lines));
            // The click is seen after the first row shown at or after it.
            EXPECT_GE(frames[frames.size() - 2].timeMs, clickMs);
            // A row lasts 30 ms, so the last row shown must come within one step of the click,
            // between 500 and 529 ms.
            EXPECT_LT(frames[frames.size() - 2].timeMs, clickMs + 30);
        } else {
            EXPECT_EQ(rolled, finalCreditsRow(row.lines));
        }
        EXPECT_EQ(m.engine.loop.EngineMode, ModeScript);
    }
}

TEST(Sroll, ReadsLinesUpToTheClosingBraceWithinItsCap) {
    // The length is given because the text holds NUL bytes, which would otherwise end the string
    // after "one". A NUL ends each line, the carriage return after "two" is dropped, and the brace
    // line ends the list without joining it.
    const std::string text = std::string("one\0two\r\0}\0three\0", 18);
    EXPECT_EQ(readCreditLines(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
              (std::vector<std::string>{"one", "two"}));
    // With neither a brace nor a final NUL, the end of the data closes the last line, so "b" is
    // kept.
    const std::string unterminated("a\0b", 3);
    EXPECT_EQ(readCreditLines(reinterpret_cast<const uint8_t*>(unterminated.data()), 3),
              (std::vector<std::string>{"a", "b"}));
    // Each NUL is one empty line, so this offers three times the cap.
    std::string many(3 * MaxCreditLines, '\0');
    EXPECT_EQ(readCreditLines(reinterpret_cast<const uint8_t*>(many.data()), many.size()).size(), MaxCreditLines);
    // No script named sroll is supplied. The command must fall through to the next line without
    // showing even the black screen.
    MotionRun missing("*sroll\n!V001=1\n=\n");
    missing.run.runMs(500);
    EXPECT_EQ(missing.engine.vars.V[1], 1);
    EXPECT_TRUE(missing.frames().empty()) << "a missing definition plays nothing";
}

}  // namespace
}  // namespace orv::test
