// The roll script's and the "endroll" definition's readers, as tables of lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/endroll/RollScript.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// Puts a zero byte where the text has a line break, the form in which the definition's reader is
// given its lines. The other bytes pass through unchanged, so Shift-JIS text must be converted
// before the call.
std::vector<uint8_t> scriptBytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (char c : text) bytes.push_back(c == '\n' ? 0 : uint8_t(c));
    return bytes;
}

TEST(RollScript, LinesAreCommandsOrText) {
    struct Case {
        const char* name;
        const char* line;
        bool command;
        const char* keyword;
        const char* arguments;
    };
    // A line is a command only when its very first character is a star or an at sign. A text line
    // comes back whole in the arguments, leading blank included, with an empty keyword.
    const Case cases[] = {
        {"star prefix, folded to upper case", "*gra APIC,2", true, "GRA", "APIC,2"},
        {"at prefix, tab ends the keyword", "@Wait\t50", true, "WAIT", "50"},
        {"carriage return ends the keyword", "*RESET\r", true, "RESET", ""},
        {"keyword alone", "*HOOK", true, "HOOK", ""},
        {"eleven letters match no command", "*CENTERCENTE X", true, "CENTERCENTE", "X"},
        {"text line", "灯台守", false, "", "灯台守"},
        {"empty line is empty text", "", false, "", ""},
        {"a blank first is text", " *GRA X", false, "", " *GRA X"},
    };
    for (const Case& c : cases) {
        const RollLine line = readRollLine(c.line);
        EXPECT_EQ(line.command, c.command) << c.name;
        EXPECT_EQ(line.keyword, c.keyword) << c.name;
        EXPECT_EQ(std::string(line.arguments), c.arguments) << c.name;
    }
}

TEST(RollScript, PictureNameAndMode) {
    struct Case {
        const char* arguments;
        const char* name;
        int mode;
    };
    // Only a comma introduces the mode. In "APIC 2" the blank ends the name and the 2 is not read,
    // so the mode stays at 1, the same as for a name alone.
    const Case cases[] = {
        {"apic", "APIC", 1}, {"APIC,0", "APIC", 0}, {"APIC,2", "APIC", 2}, {"APIC 2", "APIC", 1}, {"", "", 1},
    };
    for (const Case& c : cases) {
        const RollPicture picture = readRollPicture(c.arguments);
        EXPECT_EQ(picture.name, c.name) << c.arguments;
        EXPECT_EQ(picture.mode, c.mode) << c.arguments;
    }
    // A name is cut at 64 characters and still folded to upper case.
    EXPECT_EQ(readRollPicture(std::string(80, 'a')).name, std::string(64, 'A'));
}

TEST(RollScript, TextAreaIsClippedAndAnEmptyOneIgnored) {
    struct Case {
        const char* name;
        const char* arguments;
        std::optional<Rect> area;
    };
    // The numbers are left, top, right and bottom, so 100,120,700,520 gives a width of 600 and a
    // height of 400. Whatever stands between digits only separates them: the dash before 30 is no
    // minus sign. Clipping works on the corners, so 900,700 becomes 800,600 and leaves 200 by 100.
    const Case cases[] = {
        {"four numbers", "100,120,700,520", Rect{100, 120, 600, 400}},
        {"any separators", " 10 ; 20 -  30 x40", Rect{10, 20, 20, 20}},
        {"clipped to the picture area", "600,500,900,700", Rect{600, 500, 200, 100}},
        {"a missing number stops at the line's end", "100,100,300", std::nullopt},
        {"no numbers", "", std::nullopt},
        {"empty area", "300,300,300,400", std::nullopt},
        {"reversed corners", "500,500,100,100", std::nullopt},
        {"wholly outside", "900,100,1000,200", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Rect> area = readRollArea(c.arguments);
        // Must stop the test on a mismatch, since the lines below read both optionals. When both
        // are empty the case has already passed.
        ASSERT_EQ(area.has_value(), c.area.has_value()) << c.name;
        if (!area) continue;
        EXPECT_EQ(area->x, c.area->x) << c.name;
        EXPECT_EQ(area->y, c.area->y) << c.name;
        EXPECT_EQ(area->width, c.area->width) << c.name;
        EXPECT_EQ(area->height, c.area->height) << c.name;
    }
}

TEST(RollScript, CentringLettersAndWhereTheLinesGo) {
    struct Case {
        const char* name;
        const char* letters;  // nullptr: the initial layout
        int lines, index, textWidth;
        int x, y;
    };
    const Case cases[] = {
        {"initial: centred both ways", nullptr, 3, 0, 100, 150, 152},
        {"third line of three", nullptr, 3, 2, 100, 150, 216},
        {"no letters: left and top", "", 3, 1, 100, 0, 32},
        {"Y keeps vertical centring, aligns left", "Y", 3, 0, 100, 0, 152},
        {"X then R aligns right, no vertical centring", "XR", 1, 0, 100, 300, 0},
        {"R then X centres", "rx", 1, 0, 100, 150, 0},
        {"a line wider than the area starts left of it", "X", 1, 0, 500, -50, 0},
        {"a block taller than the area starts above it", "y", 15, 0, 10, 0, -40},
    };
    for (const Case& c : cases) {
        RollLayout layout;
        // An empty string is not the same as nullptr: applying no letters switches off the initial
        // centring on both axes, while nullptr leaves the layout untouched. Of X and R, the later
        // letter wins.
        if (c.letters) applyRollCentring(c.letters, layout);
        const RollTextPosition at = rollTextPosition(layout, c.lines, c.index, c.textWidth);
        EXPECT_EQ(at.x, c.x) << c.name;
        EXPECT_EQ(at.y, c.y) << c.name;
    }
}

TEST(RollScript, CreditDefinition) {
    struct Case {
        const char* name;
        std::string text;
        int period, trigger;
        std::vector<std::string> lines;
    };
    // The first line is the period, and the trigger is the number on the second line after it: 12
    // from "B,12", with A and C ignored, or 0 when that line is absent. Credits run from the first
    // star to the next line starting with one, so the line after "*end" is dropped, while a blank
    // line between credits is kept.
    const Case cases[] = {
        {"header, credits and an ending star", "40\nA,3\nB,12\nC,7\n*\n一\n\n二\n*end\n三\n", 40, 12, {"一", "", "二"}},
        {"credits to the end of the definition", "30\nA,1\n*\nX\nY", 30, 0, {"X", "Y"}},
        {"a header that never ends holds no credits", "30\nA,1\nB,2\n", 30, 2, {}},
        {"empty definition", "", 0, 0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = scriptBytes(sjis(c.text));
        const CreditRollDefinition d = readCreditRollDefinition(bytes.data(), bytes.size());
        EXPECT_EQ(d.periodMs, c.period) << c.name;
        EXPECT_EQ(d.triggerNumber, c.trigger) << c.name;
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) expected.push_back(sjis(line));
        EXPECT_EQ(d.lines, expected) << c.name;
    }
    // A credit line keeps at most 99 bytes, never half a character.
    const std::vector<uint8_t> bytes = scriptBytes("30\nA,1\n*\n" + std::string(1, 'x') + sjis(std::string(60, 'a')) +
                                                   sjis("灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯灯") + "\n");
    // The line starts with 1 + 60 = 61 single bytes, and 19 characters of two bytes bring it to
    // exactly 99. The last of them therefore begins at byte 61 + 18 * 2 = 97.
    const CreditRollDefinition d = readCreditRollDefinition(bytes.data(), bytes.size());
    // The checks below index the first line, so the test has to stop here if there is none.
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].size(), 99u);
    EXPECT_EQ(uint8_t(d.lines[0][97]), 0x93);  // 灯 whole at bytes 97..98
}

}  // namespace
}  // namespace orv::test
