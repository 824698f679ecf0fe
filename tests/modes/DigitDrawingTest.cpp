// Numbers drawn from a digit sheet: which places are drawn, right-aligned, and what a
// glyph blends into the target.
#include <gtest/gtest.h>

#include "modes/DigitDrawing.h"
#include "modes/TrainingFixture.h"

namespace orv::test {
namespace {

TEST(DigitDrawing, DrawsTheLastPlacesRightAlignedFromTheSheet) {
    struct Case {
        const char* name;
        int value, digitCount;
        const char* places;  // what the drawn places show, ' ' for nothing
    } cases[] = {
        {"one digit in three", 7, 3, "  7"},       {"three in three", 123, 3, "123"},
        {"four in three", 1234, 3, "234"},         {"four in four", 1234, 4, "1234"},
        {"zero", 0, 4, "   0"},                    {"negative", -5, 3, "  5"},
        {"negative wide", -123, 4, " 123"},        {"wider than five", 123456, 4, "3456"},
        {"five in four", 98765, 4, "8765"},
    };
    const Image sheet = stackedSheet(80, 16, 1);
    const Image scene = patternImage(120, 30, 2);
    for (const Case& c : cases) {
        Image target = scene;
        const int x = 50, y = 5;
        drawDigits(target, sheet, StatusDigits, c.value, c.digitCount, x, y);
        for (int place = 0; place < c.digitCount; ++place) {
            // Place p of the five is drawn at x + 10 × (p − digitCount), so that the last
            // one lands at x + 10 × (4 − digitCount).
            const int left = x + 10 * (5 - 2 * c.digitCount + place);
            const char shown = c.places[place];
            if (shown == ' ')
                EXPECT_TRUE(sameRect(target.view(), left, y, 8, 16, scene.view())) << c.name << " place " << place;
            else
                EXPECT_TRUE(maskedBlockShows(target.view(), scene.view(), left, y, sheet, 8 * (shown - '0'), 0, 16, 8, 16))
                    << c.name << " place " << place;
        }
        // Nothing is drawn outside the places.
        EXPECT_TRUE(sameRect(target.view(), 0, 0, 120, y, scene.view())) << c.name;
        EXPECT_TRUE(sameRect(target.view(), 0, y + 16, 120, 30 - y - 16, scene.view())) << c.name;
    }
}

TEST(DigitDrawing, AGlyphTheSheetOrTargetCannotHoldIsSkipped) {
    const Image narrow = stackedSheet(40, 16, 1);  // digits 0..4 only
    Image target = patternImage(60, 20, 3);
    const Image before = target;
    drawDigits(target, narrow, StatusDigits, 49, 3, 40, 2);  // the 4 is drawn, the 9 is not
    EXPECT_TRUE(maskedBlockShows(target.view(), before.view(), 40, 2, narrow, 32, 0, 16, 8, 16));
    EXPECT_TRUE(sameRect(target.view(), 50, 2, 8, 16, before.view()));
    Image small = patternImage(30, 10, 4);
    const Image smallBefore = small;
    drawDigits(small, stackedSheet(80, 16, 1), StatusDigits, 88, 3, 10, 0);  // 16 rows do not fit in 10
    EXPECT_TRUE(sameRect(small.view(), 0, 0, 30, 10, smallBefore.view()));
}

}  // namespace
}  // namespace orv::test
