// The training screen's rules: what lies under the pointer, how an option looks, bar
// widths and the cells taken from the sheets.
#include <gtest/gtest.h>

#include "modes/training/TrainingRules.h"
#include "modes/training/TrainingState.h"

namespace orv {
namespace {

// Options start at (25, 435), are 128 × 32 pixels, and repeat every 160 pixels per character and
// 40 per row. The item is 3 × character + row + 1, so character 4, row 2 gives 15, and 0 means
// nothing is there. Edges are inclusive: the first option ends at 152 and 466.
TEST(TrainingRules, TheItemUnderThePointer) {
    struct Case {
        const char* name;
        int x, y;
        int32_t item;
    } cases[] = {
        {"first option's corner", 25, 435, 1},        {"first option's far corner", 152, 466, 1},
        {"just right of it", 153, 440, 0},            {"just below it", 40, 467, 0},
        {"between rows", 40, 470, 0},                 {"second row", 40, 475, 2},
        {"third row", 40, 515, 3},                    {"second character", 185, 440, 4},
        {"last option", 665, 530, 15},                {"confirm", 706, 564, HoverConfirm},
        {"confirm's far corner", 785, 595, HoverConfirm}, {"confirm's left edge", 705, 580, 0},
        {"confirm's top edge", 740, 563, 0},          {"the top", 400, 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(trainingItemAt(c.x, c.y), c.item) << c.name;
}

// The arguments are the hovered item, the chosen row, the character and the row. Character 1, row
// 1 is item 5, so hovering 5 lights it even though it is also chosen. The confirm button's code
// must not light option 15.
TEST(TrainingRules, AnOptionIsLitWhenHoveredElseChosenElsePlain) {
    EXPECT_EQ(optionLook(5, 1, 1, 1), 2);      // hovered and chosen
    EXPECT_EQ(optionLook(0, 1, 1, 1), 1);      // chosen
    EXPECT_EQ(optionLook(HoverUnknown, 0, 0, 0), 1);
    EXPECT_EQ(optionLook(4, 2, 1, 1), 0);      // another option hovered, another chosen
    EXPECT_EQ(optionLook(HoverConfirm, 7, 4, 2), 0);
}

// The width is value × full / maximum, rounded down and kept between 0 and full: 1 × 220 / 3 gives
// 73. A maximum of 0 or less gives no bar. The huge value would overflow a 32-bit product.
TEST(TrainingRules, BarWidthsStayInsideTheirPlace) {
    struct Case {
        const char* name;
        int32_t value, maximum;
        int full, width;
    } cases[] = {
        {"half", 50, 100, 220, 110},        {"truncated", 1, 3, 220, 73},
        {"at the maximum", 100, 100, 220, 220}, {"above the maximum", 500, 100, 220, 220},
        {"zero", 0, 100, 220, 0},           {"negative", -40, 100, 220, 0},
        {"negative maximum", 40, -100, 80, 0}, {"huge value", 2000000000, 7, 80, 80},
        {"no maximum", 10, 0, 80, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(barWidth(c.value, c.maximum, c.full), c.width) << c.name;
}

// The extreme inputs guard the subtraction of one and the multiplication by the cell width against
// overflow. A column of −1 means that no name is drawn.
TEST(TrainingRules, SheetCells) {
    EXPECT_EQ(nameMarkCell(0), 0);
    EXPECT_EQ(nameMarkCell(1), 0);
    EXPECT_EQ(nameMarkCell(5), 4);
    EXPECT_EQ(nameMarkCell(15), 9);
    EXPECT_EQ(nameMarkCell(-2147483647 - 1), 0);
    const int week = 7 * 40;
    EXPECT_EQ(dayNameColumn(0, week), -1);
    EXPECT_EQ(dayNameColumn(1, week), 0);
    EXPECT_EQ(dayNameColumn(3, week), 80);
    EXPECT_EQ(dayNameColumn(7, week), 240);
    EXPECT_EQ(dayNameColumn(8, week), -1);
    EXPECT_EQ(dayNameColumn(99, week), -1);
    EXPECT_EQ(dayNameColumn(-1, week), -1);
    EXPECT_EQ(dayNameColumn(2147483647, week), -1);
}

// The button is 88 × 22 pixels at (71, 48), so its last pixel is (158, 69).
TEST(TrainingRules, TheStatusButtonsArea) {
    EXPECT_TRUE(statusButtonHit(71, 48));
    EXPECT_TRUE(statusButtonHit(158, 69));
    EXPECT_FALSE(statusButtonHit(70, 50));
    EXPECT_FALSE(statusButtonHit(159, 50));
    EXPECT_FALSE(statusButtonHit(100, 47));
    EXPECT_FALSE(statusButtonHit(100, 70));
}

}  // namespace
}  // namespace orv
