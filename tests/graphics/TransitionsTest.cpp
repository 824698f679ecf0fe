// The transitions on the headless platform's virtual clock: every refresh is written as
// a numbered frame, so the tests count the frames, time the runs exactly and look at a
// few frames whose geometry is simple enough to state by hand.
//
// Index of this file:
//   - every kind: frames, duration, final picture, gates and log
//   - cut short by a click or a close request
//   - the cross-fade presets
//   - cuts, numbers past the table, S150
//   - single frames
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/Transitions.h"
#include "graphics/TransitionFixture.h"

namespace orv::test {
namespace {

// --- Every kind ----------------------------------------------------------------------

struct KindCase {
    // Also used as the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    int number;
    // Kinds with a closing copy show one refresh more than they have waits: the circle's 76
    // refreshes take 75 waits of 20 ms, 1500 ms. The staggered wipe has none, and its 70 refreshes
    // take 70 waits, 1400 ms.
    size_t refreshes;
    uint32_t durationMs;
    // Sets the step count of kind 17, which shows four refreshes a step: 1 gives 4, 16 gives 64,
    // and the out-of-range 200 gives the same 64 as 16.
    int s016 = 16;
    // S020 and S021 change how long the circle, kind 4, runs: 51 refreshes at (400, 300), the
    // middle of the picture, 76 at the default values and 91 when both are 0.
    int s020 = 250;
    int s021 = 550;
    // How many numbers the kind takes from the engine's generator. The random tiles take 100, one
    // for each tile. A change here would alter every later random result in a game.
    int randomDraws = 0;
};

// GoogleTest finds this function by its argument type and prints the row's name in messages in
// place of its raw bytes.
void PrintTo(const KindCase& row, std::ostream* out) { *out << row.name; }

class EveryKind : public testing::TestWithParam<KindCase> {};

// Checks what each kind must leave behind, whatever it draws on the way: the full new picture,
// cleared flags, S019 at 0 and one last log line.
TEST_P(EveryKind, ShowsTheNewPictureInItsFramesAndTime) {
    const KindCase& row = GetParam();
    TransitionFixture fixture;
    Engine& e = fixture.engine;
    e.vars.S[16] = row.s016;
    e.vars.S[20] = row.s020;
    e.vars.S[21] = row.s021;
    // Set to 1 beforehand, so that the 0 expected afterwards must have been written by the
    // transition.
    e.vars.S[19] = 1;
    // A copy taken before the run and advanced by the expected number of draws. Comparing states
    // afterwards catches extra draws as well as missing ones, and for most kinds shows that the
    // generator was not touched.
    RandomGenerator expectedRandom = e.random;
    for (int i = 0; i < row.randomDraws; ++i) expectedRandom.next();

    EXPECT_EQ(fixture.present(row.number), row.durationMs);
    EXPECT_EQ(fixture.framePaths().size(), row.refreshes);
    EXPECT_EQ(differingPixels(fixture.visible(), e.ScreenBuffer), 0) << "pixels not showing the new picture";
    EXPECT_EQ(e.vars.S[19], 0);
    EXPECT_FALSE(e.loop.BusyEffect);
    EXPECT_FALSE(e.loop.EffectInterruptible);
    EXPECT_EQ(e.random.state, expectedRandom.state) << "draws from the engine's generator";
    ASSERT_FALSE(e.Log.empty());
    EXPECT_EQ(e.Log.back(), "transition " + std::to_string(row.number));
}

// Refreshes count every shown step plus the closing copy of the kinds that have one.
INSTANTIATE_TEST_SUITE_P(
    Transitions, EveryKind,
    testing::Values(KindCase{"Cut", 0, 1, 0}, KindCase{"VerticalBlinds", 1, 16, 240},
                    KindCase{"HorizontalBlinds", 2, 16, 320}, KindCase{"StaggeredWipe", 3, 70, 1400},
                    KindCase{"CircleAtStartUpRegisters", 4, 76, 1500},
                    KindCase{"CircleWithCentredRegisters", 4, 51, 1000, 16, 400, 300},
                    KindCase{"CircleWithZeroRegisters", 4, 91, 1800, 16, 0, 0},
                    KindCase{"RandomTiles", 5, 116, 2320, 16, 250, 550, 100},
                    KindCase{"QuickCrossfade", 6, 14, 130}, KindCase{"InterlacedRows", 7, 60, 900},
                    KindCase{"InterlacedColumns", 8, 80, 800}, KindCase{"Crossfade", 9, 23, 880},
                    KindCase{"Squares64", 10, 57, 1710}, KindCase{"Squares32", 11, 59, 1770},
                    KindCase{"SoftEdgedWipe", 12, 135, 2700}, KindCase{"SlowCrossfade", 13, 130, 6450},
                    KindCase{"RowPieces", 14, 50, 1000, 16, 250, 550, 1800},
                    KindCase{"ColourCreep", 15, 99, 0}, KindCase{"SlantedStrips", 16, 47, 1410},
                    KindCase{"Dithered16", 17, 64, 3200}, KindCase{"DitheredOneStep", 17, 4, 200, 1},
                    KindCase{"DitheredStepsOutOfRange", 17, 64, 3200, 200}, KindCase{"Doors", 18, 13, 480},
                    KindCase{"Push", 19, 41, 600}, KindCase{"Mosaic", 20, 21, 1600},
                    KindCase{"Zoom", 21, 32, 465}, KindCase{"SlideLeft", 22, 32, 465},
                    KindCase{"SlideRight", 23, 32, 465}, KindCase{"Star", 24, 132, 5240}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// --- Cut short -----------------------------------------------------------------------

struct InterruptCase {
    const char* name;
    int number;
    const char* input;
    uint32_t endMs;          // when the transition returns
    // A cut leaves 1 here for the blinds, the wipes and the random tiles, but 0 for the
    // cross-fades, the dithered fade and the star.
    int s019;
    // 1 after a click, 2 after a close request. The transition does not clear it, so the caller
    // can still act on it.
    int interruptRequest;    // left for the caller
};

void PrintTo(const InterruptCase& row, std::ostream* out) { *out << row.name; }

class CutShort : public testing::TestWithParam<InterruptCase> {};

// A click is seen at the first check after the wait that delivers it; the frame clock
// lets events in before it sleeps, so a click during a frame's sleep waits one frame.
TEST_P(CutShort, EndsAtTheNewPicture) {
    const InterruptCase& row = GetParam();
    TransitionFixture fixture(row.input);
    EXPECT_EQ(fixture.present(row.number), row.endMs);
    // A cut run skips the remaining steps but not the final picture.
    EXPECT_EQ(differingPixels(fixture.visible(), fixture.engine.ScreenBuffer), 0);
    EXPECT_EQ(fixture.engine.vars.S[19], row.s019);
    EXPECT_EQ(fixture.engine.loop.InterruptRequest, row.interruptRequest);
    EXPECT_FALSE(fixture.engine.loop.BusyEffect);
    EXPECT_FALSE(fixture.engine.loop.EffectInterruptible);
}

// The end times follow from each kind's step. Blinds step every 15 ms, so a close at 100 is seen
// at 105. The staggered wipe and the dithered fade see a click at 100 at once, since a wait of
// theirs ends there. Cross-fade frames last 40 ms: the click falls in the sleep from 80 to 120, is
// let in at the next frame's wait and ends the run at 160. The random tiles, with 20 ms frames,
// end at 120 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Transitions, CutShort,
    testing::Values(InterruptCase{"ClickDuringStaggeredWipe", 3, "100 click 10 10\n", 100, 1, 1},
                    InterruptCase{"CloseDuringBlinds", 1, "100 close\n", 105, 1, 2},
                    InterruptCase{"ClickDuringRandomTiles", 5, "100 click 10 10\n", 120, 1, 1},
                    InterruptCase{"ClickDuringSoftEdgedWipe", 12, "100 click 10 10\n", 120, 1, 1},
                    InterruptCase{"ClickDuringCrossfade", 9, "100 click 10 10\n", 160, 0, 1},
                    InterruptCase{"ClickDuringSlowCrossfade", 13, "100 click 10 10\n", 150, 0, 1},
                    InterruptCase{"ClickDuringDitheredCrossfade", 17, "100 click 10 10\n", 100, 0, 1},
                    InterruptCase{"ClickDuringStar", 24, "100 click 10 10\n", 160, 0, 1}),
    [](const testing::TestParamInfo<InterruptCase>& info) { return std::string(info.param.name); });

// --- Cross-fade presets --------------------------------------------------------------

TEST(Transitions, CrossfadeFollowsItsSpeedPresets) {
    struct Row {
        int speed;
        size_t refreshes;  // frames at levels 0, step, ... up to 256, then the closing copy
        // One wait for each frame but none after the closing copy: speed 1 has 11 waits of 40 ms,
        // speed 3 has 52 of 50 ms, and speed 0 has 22 of 40 ms, the same as kind 9 in the table
        // above.
        uint32_t durationMs;
    };
    for (const Row& row : {Row{1, 12, 440}, Row{3, 53, 2600}, Row{0, 23, 880}}) {
        SCOPED_TRACE("speed " + std::to_string(row.speed));
        TransitionFixture fixture;
        Engine& e = fixture.engine;
        // Calls crossfade directly, not through runTransition. The 1 must survive, whereas a full
        // run of kind 9 clears it.
        e.vars.S[19] = 1;
        uint32_t start = fixture.run.platform.tickMs();
        crossfade(e, row.speed);
        EXPECT_EQ(fixture.run.platform.tickMs() - start, row.durationMs);
        EXPECT_EQ(fixture.framePaths().size(), row.refreshes);
        EXPECT_EQ(differingPixels(fixture.visible(), e.ScreenBuffer), 0);
        EXPECT_FALSE(e.loop.BusyEffect);
        EXPECT_FALSE(e.loop.EffectInterruptible);
        EXPECT_EQ(e.vars.S[19], 1) << "a cross-fade on its own leaves S019 alone";
    }
}

// --- Cuts, numbers past the table, S150 ----------------------------------------------

TEST(Transitions, NegativeNumbersGModeAndSkippingAreCuts) {
    struct Row {
        const char* name;
        int number;
        bool gMode;
        bool skipping;
    };
    // Kinds 7 and 13 normally take 60 and 130 refreshes, so a single refresh in no time can only
    // come from the shortcut.
    for (const Row& row : {Row{"negative", -3, false, false}, Row{"GMode", 7, true, false},
                           Row{"skipping", 13, false, true}}) {
        SCOPED_TRACE(row.name);
        TransitionFixture fixture;
        Engine& e = fixture.engine;
        e.settings.GMode = row.gMode;
        e.loop.Skipping = row.skipping;
        e.vars.S[19] = 1;
        EXPECT_EQ(fixture.present(row.number), 0u);
        EXPECT_EQ(fixture.framePaths().size(), 1u);
        EXPECT_EQ(differingPixels(fixture.visible(), e.ScreenBuffer), 0);
        EXPECT_EQ(e.vars.S[19], 0);
        // The log keeps the number that was asked for, even though a plain cut was shown.
        EXPECT_EQ(e.Log.back(), "transition " + std::to_string(row.number));
    }
}

TEST(Transitions, NumbersPastTheTableShowNothing) {
    // The table ends at 24, so 25 is the first number past it.
    for (int number : {25, 1000}) {
        SCOPED_TRACE(number);
        TransitionFixture fixture;
        Engine& e = fixture.engine;
        EXPECT_EQ(fixture.present(number), 0u);
        // Unlike a negative number, which cuts to the new picture, these do not refresh at all,
        // and the old picture stays visible. The request is still logged.
        EXPECT_TRUE(fixture.framePaths().empty());
        EXPECT_EQ(differingPixels(fixture.visible(), fixture.oldPicture), 0);
        EXPECT_FALSE(e.loop.BusyEffect);
        EXPECT_FALSE(e.loop.EffectInterruptible);
        EXPECT_EQ(e.Log.back(), "transition " + std::to_string(number));
    }
}

TEST(Transitions, FullScreenTextModeResetsThePreviousScreen) {
    struct Row {
        int number;
        int s150;
        bool previousIsNew;  // kinds 15 and 16 turn it into the new picture as they run
    };
    // The first two rows differ only in S150, which alone decides whether PreviousScreen takes the
    // new picture. The row with 25 shows that this happens even when nothing is drawn.
    for (const Row& row : {Row{1, 0, false}, Row{1, 1, true}, Row{25, 1, true}, Row{15, 0, true},
                           Row{16, 0, true}}) {
        SCOPED_TRACE("kind " + std::to_string(row.number) + " S150 " + std::to_string(row.s150));
        TransitionFixture fixture;
        fixture.engine.vars.S[150] = row.s150;
        fixture.present(row.number);
        // The fixture starts PreviousScreen as the old picture, so the old one here means it was
        // left alone.
        const Image& expected = row.previousIsNew ? fixture.newPicture : fixture.oldPicture;
        EXPECT_EQ(differingPixels(fixture.engine.PreviousScreen.view(), expected), 0);
    }
}

// --- Single frames -------------------------------------------------------------------

using PixelRule = std::function<bool(int x, int y)>;

// The old picture with the new one wherever `showsNew` holds.
Image mixed(const Image& old, const Image& fresh, const PixelRule& showsNew) {
    // Starts from a copy, so pixels the rule does not name keep the old picture.
    Image out = old;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            if (showsNew(x, y)) std::memcpy(out.row(y) + 3 * x, fresh.row(y) + 3 * x, 3);
    return out;
}

// Each output byte from the bytes of both pictures at a pixel of each.
using ByteRule = std::function<uint8_t(const Image& old, const Image& fresh, int x, int y, int c)>;

// Reads from the two sources and writes to a third image, so a rule may take its byte from another
// position without meeting pixels already written.
Image computed(const Image& old, const Image& fresh, const ByteRule& byte) {
    Image out(PictureWidth, PictureHeight);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            for (int c = 0; c < 3; ++c) out.row(y)[3 * x + c] = byte(old, fresh, x, y, c);
    return out;
}

// Pixels are three bytes wide, with blue at c = 0. The coordinates are not checked, so rules must
// keep them inside the picture.
uint8_t at(const Image& image, int x, int y, int c) { return image.row(y)[3 * x + c]; }

// The tile order the random-tiles kind draws from this generator.
std::vector<int> tileOrder(RandomGenerator random) {
    std::vector<int> order(100);
    std::iota(order.begin(), order.end(), 0);
    // Each position swaps with one drawn from all 100, not just from those still left. The range
    // and the order of draws must match the transition's, or a different tile comes first.
    for (int i = 0; i < 100; ++i) std::swap(order[size_t(i)], order[size_t(random.next() % 100)]);
    return order;
}

struct FrameCase {
    const char* name;
    int number;
    int frame;  // 1-based
    // Receives the engine as it is before the transition, because the random tiles' expectation
    // needs the generator's state from before the draws.
    std::function<Image(const Image& old, const Image& fresh, const Engine& before)> expected;
    int s016 = 16;
};

// Each row gives one frame as a rule on pixels or bytes, worked out apart from the transition's
// own drawing code.
const FrameCase FrameCases[] = {
    {"the first vertical blind step opens every 16th column", 1, 1,
     [](const Image& o, const Image& n, const Engine&) { return mixed(o, n, [](int x, int) { return x % 16 == 0; }); }},
    {"the staggered wipe's second step: two columns of strip 0, one of strip 1", 3, 2,
     [](const Image& o, const Image& n, const Engine&) {
         // Strips are 16 columns wide and each starts one step after its left neighbour, so after
         // two steps strip 0 has two columns and strip 1 has one, column 16.
         return mixed(o, n, [](int x, int) { return x == 0 || x == 1 || x == 16; });
     }},
    {"interlaced rows: five even rows from the top, five odd from the bottom", 7, 1,
     [](const Image& o, const Image& n, const Engine&) {
         // Rows 0, 2, 4, 6, 8 and rows 591, 593, 595, 597, 599. At five of each 300 a frame, the
         // picture is full after the 60 refreshes in the table.
         return mixed(o, n, [](int, int y) { return y % 2 == 0 ? y < 10 : y >= 591; });
     }},
    {"the first square is 2x2 around the first cell's centre", 10, 2,
     [](const Image& o, const Image& n, const Engine&) {
         // The cell is 64 pixels wide, so its centre lies between pixels 31 and 32.
         return mixed(o, n, [](int x, int y) { return (x == 31 || x == 32) && (y == 31 || y == 32); });
     }},
    {"slanted strips: the corner and the first 45-degree line", 16, 1,
     [](const Image& o, const Image& n, const Engine&) {
         // The corner is the three pixels (0,0), (1,0) and (0,1). The line runs from (20,0) down
         // to (0,20).
         return mixed(o, n, [](int x, int y) { return x + y <= 1 || (x + y == 20 && y <= 20); });
     }},
    {"a one-step dithered fade's first quarter: even rows, even pixels", 17, 1,
     [](const Image& o, const Image& n, const Engine&) {
         // One pixel of every 2x2 block, a quarter of the picture. With S016 at 1 the fade has
         // just four frames.
         return mixed(o, n, [](int x, int y) { return x % 2 == 0 && y % 2 == 0; });
     },
     1},
    {"the random tiles' second frame: the first drawn tile at level 240", 5, 2,
     [](const Image& o, const Image& n, const Engine& before) {
         int tile = tileOrder(before.random)[0];
         // Tiles are 80x60, ten to a row: tile 37 starts at column 560, row 180.
         int left = 80 * (tile % 10), top = 60 * (tile / 10);
         return computed(o, n, [=](const Image& a, const Image& b, int x, int y, int c) {
             bool inside = x >= left && x < left + 80 && y >= top && y < top + 60;
             // The level weighs the old picture here: old 100 and new 200 give (24000 + 3200) >> 8
             // = 106.
             return inside ? uint8_t((at(a, x, y, c) * 240 + at(b, x, y, c) * 16) >> 8) : at(a, x, y, c);
         });
     }},
    {"the quick cross-fade starts at level 48", 6, 1,
     [](const Image& o, const Image& n, const Engine&) {
         return computed(o, n, [](const Image& a, const Image& b, int x, int y, int c) {
             // Here the level weighs the new picture instead: old 100 and new 200 give (9600 +
             // 20800) >> 8 = 118.
             return uint8_t((at(b, x, y, c) * 48 + at(a, x, y, c) * 208) >> 8);
         });
     }},
    {"the soft edge enters with the profile's last eight entries", 12, 1,
     [](const Image& o, const Image& n, const Engine&) {
         return computed(o, n, [](const Image& a, const Image& b, int x, int y, int c) {
             if (x >= 8) return at(a, x, y, c);
             // m runs from 248 to 255 and weighs the old picture. The weights add up to 255 but
             // are divided by 256, so even at x = 7, where the new picture has no weight, an old
             // 200 becomes 199. The rule must keep this loss to match byte for byte.
             int m = 248 + x;
             return uint8_t((at(b, x, y, c) * (255 - m) + at(a, x, y, c) * m) >> 8);
         });
     }},
    {"the push's second frame: the new picture's last 20 columns in front", 19, 2,
     [](const Image& o, const Image& n, const Engine&) {
         return computed(o, n, [](const Image& a, const Image& b, int x, int y, int c) {
             // Each frame pushes by 20 columns. At x = 0 the new picture's column 780 shows, and
             // at x = 20 the old picture's column 0.
             return x < 20 ? at(b, 780 + x, y, c) : at(a, x - 20, y, c);
         });
     }},
    {"the mosaic's first frame: 2x2 blocks of the old picture", 20, 1,
     [](const Image& o, const Image& n, const Engine&) {
         return computed(o, n, [](const Image& a, const Image&, int x, int y, int c) {
             // Every block takes the colour of its top left pixel: (5, 7) reads (4, 6).
             return at(a, x - x % 2, y - y % 2, c);
         });
     }},
    {"the left slide's first frame: both pictures 8 pixels on, black beyond", 22, 1,
     [](const Image& o, const Image& n, const Engine&) {
         return computed(o, n, [](const Image& a, const Image& b, int x, int y, int c) {
             // The new picture follows 256 columns behind the old one's left edge, so at x = 248
             // its column 0 appears, and from x = 792 the old picture has run out and counts as
             // black. The new one weighs 8 of 256, the old one 248.
             int source = x + 8;
             int fresh = source >= 256 ? at(b, source - 256, y, c) : 0;
             int old = source < 800 ? at(a, source, y, c) : 0;
             return uint8_t((fresh * 8 + old * 248) >> 8);
         });
     }},
};

void PrintTo(const FrameCase& row, std::ostream* out) { *out << row.name; }

class SingleFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(SingleFrame, MatchesItsGeometry) {
    const FrameCase& row = GetParam();
    TransitionFixture fixture;
    fixture.engine.vars.S[16] = row.s016;
    // Must come before present(): the transition draws from the same generator, and the random
    // tiles' expectation would then start from a later state.
    Image expected = row.expected(fixture.oldPicture, fixture.newPicture, fixture.engine);
    fixture.present(row.number);
    std::vector<std::string> paths = fixture.framePaths();
    // Guards the index below. The frame number counts from 1, the sorted paths from 0.
    ASSERT_GE(paths.size(), size_t(row.frame));
    Image frame = readBmp(paths[size_t(row.frame - 1)]);
    // differingPixels reads the full picture width from both sides, so a frame of another width
    // must stop the test here.
    ASSERT_EQ(frame.width(), PictureWidth);
    EXPECT_EQ(differingPixels(frame.view(), expected), 0) << "pixels unlike " << row.name;
}

INSTANTIATE_TEST_SUITE_P(Transitions, SingleFrame, testing::ValuesIn(FrameCases),
                         [](const testing::TestParamInfo<FrameCase>& info) {
                             // The row names are sentences with spaces, which GoogleTest does not
                             // accept as test names, so kind and frame are used, as in
                             // Kind5Frame2. Two rows with the same pair would clash.
                             return "Kind" + std::to_string(info.param.number) + "Frame" +
                                    std::to_string(info.param.frame);
                         });

}  // namespace
}  // namespace orv::test
