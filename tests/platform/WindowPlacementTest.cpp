/*
 * Checks where a window of 800 by 624 opens, given a stored corner, the first screen and the areas
 * in which windows may show. One table walks the corner across the edges of those areas, and a
 * second test moves and shrinks the first screen. Each call stands alone, so the cases share only
 * constant rectangles.
 */
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

constexpr int Width = 800, Height = 624;
const Rect Primary{0, 0, 1024, 768};
const Rect PrimaryUsable{0, 0, 1024, 740};  // a panel along the bottom
const Rect RightScreen{1024, 0, 1280, 1024};

TEST(WindowPlacement, StoredPositionsStandWhileTheWindowShowsOnADisplay) {
    struct Case {
        const char* what;
        int left, top;
        std::vector<Rect> areas;
        WindowPosition expected;
    };
    const WindowPosition centred{112, 72};
    // A stored -1 centres that axis by itself, on the whole first screen and not on the part above
    // the panel: (1024 - 800) / 2 = 112 and (768 - 624) / 2 = 72.
    const Case cases[] = {
        {"nothing stored", -1, -1, {PrimaryUsable}, centred},
        {"only the top stored", -1, 10, {PrimaryUsable}, {112, 10}},
        {"only the left stored", 30, -1, {PrimaryUsable}, {30, 72}},
        {"inside the first display", 50, 40, {PrimaryUsable}, {50, 40}},
        {"on the second display", 1500, 200, {PrimaryUsable, RightScreen}, {1500, 200}},
        {"on a second display that is gone", 1500, 200, {PrimaryUsable}, centred},
        {"half off the right edge", 700, 100, {PrimaryUsable}, {700, 100}},
        {"a sliver at the right edge", 1000, 100, {PrimaryUsable}, centred},
        {"just enough at the right edge", 924, 100, {PrimaryUsable}, {924, 100}},
        {"under the bottom panel", 100, 730, {PrimaryUsable}, centred},
        {"a band's height above the panel", 100, 716, {PrimaryUsable}, {100, 716}},
        {"far away", 20000, 20000, {PrimaryUsable, RightScreen}, centred},
        {"no display known", 5000, 5000, {}, {5000, 5000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeWindow(c.left, c.top, Width, Height, Primary, c.areas), c.expected) << c.what;
}

TEST(WindowPlacement, CentresOnTheFirstScreenWhereverItLies) {
    // The screen's own origin counts: -1280 + (1280 - 800) / 2 = -1040, and (1024 - 624) / 2 =
    // 200.
    EXPECT_EQ(placeWindow(-1, -1, Width, Height, {-1280, 0, 1280, 1024}, {{-1280, 0, 1280, 1024}}),
              (WindowPosition{-1040, 200}));
    // A screen smaller than the window puts its top-left corner off the screen, as the
    // centring rule says.
    EXPECT_EQ(placeWindow(-1, -1, Width, Height, {0, 0, 640, 480}, {{0, 0, 640, 480}}), (WindowPosition{-80, -72}));
}

}  // namespace
}  // namespace orv
