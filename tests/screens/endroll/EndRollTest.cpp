// The end roll on the headless platform: when the script goes on after `roll`, what the
// text area shows, and the close question during a wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/SceneFixture.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "screens/endroll/EndRoll.h"

namespace orv::test {
namespace {

constexpr uint32_t Grey = 0x606060;

// A game whose main script runs `roll R` and then sets V001, with the roll script R and
// a grey background, a small red picture and a blue one.
struct RollGame {
    explicit RollGame(const std::string& roll, const std::string& main = "*roll R\n!V001=1\n=\n")
        : game({{"main", main}, {"R", roll}}) {
        packPictures(game, {{"AGREY", solidImage(PictureWidth, PictureHeight, Grey)},
                            {"ASMALL", solidImage(100, 100, 0x0000FF)},
                            {"ABLUE", solidImage(PictureWidth, PictureHeight, 0xFF0000)}});
    }
    TestGame game;
};

// Runs the roll script from a clock well past zero; the virtual milliseconds it took.
uint32_t rollDuration(const RollGame& fixture, const std::string& input = "") {
    EngineRun run(fixture.game, input);
    run.passes(1);
    run.platform.sleepMs(1000);
    const uint32_t start = run.platform.tickMs();
    runEndRoll(*run.engine, "R", false);
    EXPECT_EQ(run.engine->loop.EngineMode, ModeScript);
    EXPECT_FALSE(run.engine->loop.OverlayActive);
    return run.platform.tickMs() - start;
}

TEST(EndRoll, WaitsCountFromTheTimeBase) {
    struct Case {
        const char* name;
        const char* roll;
        uint32_t ms;
    };
    const Case cases[] = {
        {"a wait before any time base returns at once", "*WAIT 50\n", 0},
        {"reset, then five seconds", "*RESET\n*WAIT 50\n", 5000},
        {"hook sets the base too", "*HOOK\n*WAIT 3\n", 300},
        {"a wait counts from the wait before", "*WAIT 50\n*WAIT 20\n*WAIT 5\n", 2500},
        {"a fade in between takes its time from the wait", "*RESET\n*GRA AGREY\n*WAIT 10\n", 1000},
        {"a name alone fades at 16 levels a frame", "*GRA AGREY\n", 16 * 30},
        {"mode 0 shows at once", "*GRA AGREY,0\n", 0},
        {"mode 2 fades at 8 levels a frame", "*GRA AGREY,2\n", 32 * 30},
        {"lines that took longer do not wait", "*RESET\n*GRA AGREY,2\n*WAIT 5\n", 32 * 30},
        {"text fades in and out at 8 a frame", "*WIN 0,0,64,64\n灯\n*PUT 1\n*ERA 1\n", 2 * 32 * 30},
        {"unknown keywords and PUT 2 take no time", "*FLY 1\n*PUT 2\n*ERA 7\n*MUSIC 0\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(rollDuration(RollGame(c.roll)), c.ms) << c.name;
}

TEST(EndRoll, TheLineAfterRollRunsWhenTheWaitsEndWhateverTheClicks) {
    const RollGame fixture("*RESET\n*GRA AGREY\n灯台\n*PUT 1\n*WAIT 40\n*ERA 1\n*RESET\n*WAIT 20\n");
    // Reset; the fades (480 + 960 ms) fit in the four-second wait; the fade out (960 ms)
    // and a two-second wait after a new reset.
    constexpr uint32_t RollMs = 4000 + 960 + 2000;
    std::string clicks;
    for (int ms = 100; ms < 7000; ms += 250) clicks += std::to_string(ms) + " click 400 300\n";
    clicks += "7100 rclick 400 300\n7200 key Enter\n";
    EngineRun run(fixture.game, clicks);
    run.passes(1);
    const uint32_t start = run.platform.tickMs();
    run.passes(1);  // the roll runs in this pass
    EXPECT_EQ(run.engine->vars.V[1], 0);
    const uint32_t rollEnd = run.platform.tickMs();
    EXPECT_GE(rollEnd - start, RollMs);
    EXPECT_LE(rollEnd - start, RollMs + 30);
    run.passes(2);
    EXPECT_EQ(run.engine->vars.V[1], 1);
    EXPECT_EQ(run.engine->loop.EngineMode, ModeScript);
}

// What the picture area should hold: the grey scene, and in `area` the block's lines in
// white over a black shadow two pixels down and right, placed as `alignment` says.
Image expectedPicture(Rect area, const std::vector<std::string>& lines, int alignment, bool verticalCentring) {
    Image area_(area.width, area.height);
    area_.fillAll(Grey);
    const TextStyle style{"ＭＳ 明朝", 32, false};
    const int top = verticalCentring ? (area.height - 32 * int(lines.size())) / 2 : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int width = measureText(style, lines[i]);
        const int x = alignment == 0 ? 0 : alignment == 1 ? (area.width - width) / 2 : area.width - width;
        drawText(area_, x + 2, top + 32 * int(i) + 2, style, 0x000000, lines[i]);
        drawText(area_, x, top + 32 * int(i), style, 0xFFFFFF, lines[i]);
    }
    Image picture = solidImage(PictureWidth, PictureHeight, Grey);
    picture.copyFrom(area_, {0, 0, area.width, area.height}, area.x, area.y);
    return picture;
}

TEST(EndRoll, TextBlocksShowWithTheirShadowWhereTheLayoutPutsThem) {
    struct Case {
        const char* name;
        const char* roll;
        Rect area;
        std::vector<std::string> lines;
        int alignment;
        bool verticalCentring;
    };
    const Case cases[] = {
        {"centred in a set area", "*GRA AGREY,0\n*WIN 100,100,700,500\n灯台\n*PUT 0\n", {100, 100, 600, 400}, {"灯台"}, 1, true},
        {"a new block after a command", "*GRA AGREY,0\n前の行\n*PUT 0\n*ERA 0\n灯台\n\n守り\n*PUT 0\n",
         {200, 200, 400, 400}, {"灯台", "", "守り"}, 1, true},
        {"right-aligned from the top, faded in", "*GRA AGREY,0\n*CENTER XR\n灯台\n*PUT 1\n", {200, 200, 400, 400}, {"灯台"}, 2, false},
        {"Y alone: left-aligned, centred vertically", "*GRA AGREY,0\n*CENTER Y\n灯台\n*PUT 0\n", {200, 200, 400, 400}, {"灯台"}, 0, true},
        {"a block taller and wider than a clipped area", "*GRA AGREY,0\n*WIN 640,500,900,700\n一二三四五六七\n二\n三\n四\n*PUT 0\n",
         {640, 500, 160, 100}, {"一二三四五六七", "二", "三", "四"}, 1, true},
        {"faded out leaves the scene's pixels", "*GRA AGREY,0\n灯台\n*PUT 0\n*ERA 1\n", {200, 200, 400, 400}, {}, 1, true},
    };
    for (const Case& c : cases) {
        const RollGame fixture(c.roll);
        EngineRun run(fixture.game);
        run.passes(1);
        runEndRoll(*run.engine, "R", false);
        const Image expected = expectedPicture(c.area, c.lines, c.alignment, c.verticalCentring);
        const PixelView shown = run.platform.pictureArea();
        int white = 0, black = 0, wrong = 0;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) {
                const uint32_t colour = colourAt(shown, x, y);
                wrong += colour != colourAt(expected, x, y);
                white += colour == 0xFFFFFF;
                black += colour == 0x000000;
            }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(white > 0 && black > 0, !c.lines.empty()) << c.name << ": text and shadow drawn";
    }
}

TEST(EndRoll, PicturesOfAnotherSizeAndMissingOnes) {
    const RollGame fixture("*GRA ABLUE,0\n*GRA ASMALL\n");
    EngineRun run(fixture.game);
    run.passes(1);
    runEndRoll(*run.engine, "R", false);
    EXPECT_EQ(colourAt(run.platform.pictureArea(), 50, 50), 0x0000FFu);
    EXPECT_EQ(colourAt(run.platform.pictureArea(), 500, 500), 0x000000u);  // black beside the small picture

    const RollGame missing("*GRA ABLUE,0\n*GRA ANONE,0\n");
    EngineRun again(missing.game);
    again.passes(1);
    runEndRoll(*again.engine, "R", false);
    EXPECT_EQ(colourAt(again.platform.pictureArea(), 500, 500), 0xFF0000u);  // the scene as it was
}

// The close question during a wait or a fade: Cancel lets the roll finish when it would
// have, OK ends the run within a frame of the answer.
TEST(EndRoll, CloseDuringTheRoll) {
    struct Case {
        const char* name;
        const char* input;
        bool closes;
        uint32_t answeredMs;  // when the question was answered
    };
    const Case cases[] = {
        {"no close", "", false, 0},
        {"cancel during a wait", "1500 close\n2500 answer cancel\n", false, 2500},
        {"ok during a wait", "1500 close\n2500 answer ok\n", true, 2500},
        {"cancel during a fade", "5300 close\n5400 answer cancel\n", false, 5400},
        {"ok during a fade", "5300 close\n5400 answer ok\n", true, 5400},
    };
    // The wait ends at about 5030 ms; the slow fade after it takes 960 ms.
    const RollGame fixture("*MUSIC 3\n*RESET\n*WAIT 50\n*GRA AGREY,2\n灯台\n*PUT 1\n*RESET\n*WAIT 30\n");
    uint32_t finishWithoutClose = 0;
    for (const Case& c : cases) {
        EngineRun run(fixture.game, c.input);
        run.passes(1);
        for (int pass = 0; pass < 10 && run.engine->vars.V[1] == 0 && !run.engine->loop.WindowClosed; ++pass)
            run.passes(1);
        const uint32_t finish = run.platform.tickMs();
        EXPECT_EQ(run.engine->loop.WindowClosed, c.closes) << c.name;
        if (c.closes) {
            EXPECT_EQ(run.engine->vars.V[1], 0) << c.name;
            EXPECT_LE(finish, c.answeredMs + 30) << c.name;
        } else {
            EXPECT_EQ(run.engine->vars.V[1], 1) << c.name;
            if (finishWithoutClose == 0) finishWithoutClose = finish;
            EXPECT_EQ(finish, finishWithoutClose) << c.name;
        }
        EXPECT_EQ(std::count(run.engine->Log.begin(), run.engine->Log.end(), "message 確認: ゲームを終了しますか？"),
                  c.answeredMs ? 1 : 0)
            << c.name;
    }
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// The roll owns the picture area: the toolbar, the menu items and the keys that save
// or load do nothing while it runs, and work again once it has ended.
TEST(EndRoll, NothingSavesWhileTheRollRuns) {
    const RollGame fixture("*RESET\n*WAIT 30\n", "!S028=1\n*roll R\n=\n");
    EngineRun run(fixture.game,
                  "1000 dialog menu SpeedButton3\n1100 dialog menu N10\n1200 key S\n1300 key Q\n1400 dialog menu SpeedButton4\n"
                  "5000 dialog menu SpeedButton3\n");
    run.runMs(4000);
    const auto& log = run.engine->Log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "dialog セーブ"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "dialog ロード"), 0);
    EXPECT_FALSE(run.engine->loop.OverlayActive);
    run.runMs(2000);
    EXPECT_EQ(std::count(log.begin(), log.end(), "dialog セーブ"), 1) << "the toolbar saves again after the roll";
}

}  // namespace
}  // namespace orv::test
