// Where the quick buttons are, which ones the player may use, and the auto gauge.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "screens/quickbar/QuickBarRules.h"

namespace orv {
namespace {

// A point is in picture coordinates, where the bar starts at row 450, and 0 means no button. The
// cases sit on both sides of an edge: skip's last column is 53, so 54 misses, and auto's 30 rows
// run from 486 to 515.
TEST(QuickBarRules, FindsTheButtonUnderThePointer) {
    struct Case {
        const char* name;
        int x, y, kind;
    } cases[] = {
        {"skip's middle", 20, 460, 1},
        {"between skip and auto", 20, 485, 0},
        {"auto's first row", 3, 486, 2},
        {"auto's last pixel", 38, 515, 2},
        {"left of auto", 2, 500, 0},
        {"skip's right edge", 53, 454, 1},
        {"right of skip", 54, 454, 0},
        {"hide's corner", 742, 482, 3},
        {"past hide", 754, 482, 0},
        {"quick save", 797, 531, 4},
        {"quick load", 746, 563, 5},
        {"backlog", 10, 540, 6},
        {"voice", 780, 490, 7},
        {"page rewind's last row", 30, 592, 8},
        {"below the bar", 30, 593, 0},
        {"above the bar", 20, 449, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(quickButtonAt(c.x, c.y), c.kind) << c.name;
}

// The permission's fields are, in order: page rewind, the value of S000, unread text with Seen on,
// a replayed scene, and the window being shown. The last defaults to true, so `{}` refuses
// nothing. S000 limits add up from 1 to 3, but 4 lifts them all, so the rule cannot be a plain "at
// least".
TEST(QuickBarRules, RefusesTheButtonsThePlayerMayNotUseNow) {
    struct Case {
        const char* name;
        QuickBarPermission permission;
        std::vector<int> refused;
    } cases[] = {
        {"free play", {}, {}},
        {"page rewind keeps skip and rewind", {true, 0, false, false}, {2, 3, 4, 5, 6, 7}},
        {"S000 1: no save", {false, 1, false, false}, {4}},
        {"S000 2: no save or load", {false, 2, false, false}, {4, 5}},
        {"S000 3: nor the backlog", {false, 3, false, false}, {4, 5, 6}},
        {"S000 4 is not a limit", {false, 4, false, false}, {}},
        {"unread text with Seen on", {false, 0, true, false}, {1}},
        {"a replayed scene", {false, 0, false, true}, {4, 5}},
        {"the window is not shown", {false, 0, false, false, false}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    // Every case runs over all the buttons, so refusing one too many fails just as refusing one
    // too few does.
    for (const Case& c : cases)
        for (int kind = 1; kind <= QuickButtonCount; ++kind) {
            const bool refused = std::find(c.refused.begin(), c.refused.end(), kind) != c.refused.end();
            EXPECT_EQ(permittedQuickButton(kind, c.permission), refused ? 0 : kind) << c.name << ", button " << kind;
        }
    // Off the buttons quickButtonAt gives 0, which must stay 0 even when nothing is refused.
    EXPECT_EQ(permittedQuickButton(0, {}), 0);
}

// Seven times the speed, held within 0 to 70, is the first gauge row copied; the rest of the 70
// rows follow, placed from bar row 40. Speed 3 gives row 21, 70 - 21 = 49 rows and bar row 40 + 21
// = 61, so the lower edge stays at 110.
TEST(QuickBarRules, TheGaugeFillsBelowSevenTimesTheSpeed) {
    struct Case {
        int speed, sourceY, height, barY;
    } cases[] = {
        {3, 21, 49, 61}, {8, 56, 14, 96}, {1, 7, 63, 47}, {10, 70, 0, 110},
        // A script may store anything in S026: the gauge never reads outside its column.
        {11, 70, 0, 110}, {1000000, 70, 0, 110}, {-5, 0, 70, 40},
    };
    for (const Case& c : cases) {
        const GaugeCopy copy = gaugeCopy(c.speed);
        EXPECT_EQ(copy.sourceY, c.sourceY) << c.speed;
        EXPECT_EQ(copy.height, c.height) << c.speed;
        EXPECT_EQ(copy.barY, c.barY) << c.speed;
    }
}

// The gauge's top is at 450 + 40 = 490, and seven rows make one speed: y 552 gives 62 / 7 = 8. The
// last row, 559, gives 9, so a click cannot reach 10. A miss is nullopt because 0 is a real
// result.
TEST(QuickBarRules, AClickOnTheGaugeSetsTheSpeedFromItsRow) {
    struct Case {
        int x, y;
        std::optional<int32_t> speed;
    } cases[] = {
        {45, 552, 8}, {45, 493, 0}, {45, 490, 0}, {45, 559, 9}, {41, 500, 1}, {48, 500, 1},
        {45, 489, std::nullopt}, {45, 560, std::nullopt}, {40, 500, std::nullopt}, {49, 500, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(gaugeClickSpeed(c.x, c.y), c.speed) << c.x << "," << c.y;
}

// State 1 takes row 0 and state 2 takes twice the button's height, 24 for a height of 12, both
// ignoring `previous`. Other values hand `previous` back unchanged.
TEST(QuickBarRules, AStateChoosesTheSheetRows) {
    struct Case {
        int32_t state;
        int height, previous, offset;
    } cases[] = {
        {1, 30, 60, 0}, {2, 30, 0, 60}, {2, 12, 60, 24},
        {3, 12, 60, 60}, {-1, 30, 24, 24}, {7, 30, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheetRowOffset(c.state, c.height, c.previous), c.offset) << "state " << c.state;
}

}  // namespace
}  // namespace orv
