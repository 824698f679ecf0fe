/*
 * Feeds small view definitions to the parser and checks the structures it builds, mostly at the
 * edges of what it accepts. The read helper turns readable text into the buffer's form and looks
 * up one view by name. The last test builds its bytes itself because two parsers read the same
 * data.
 */
#include "screens/viewer/ViewDefinition.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// The definition as the buffer holds it: lines ended by 0 bytes.
ViewDefinition read(const std::string& text, const std::string& name = "V") {
    std::string bytes = text;
    for (char& c : bytes)
        if (c == '\n') c = 0;
    return readViewDefinition({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, name);
}

// SET:18 gives pages 0 to 17. The seventh number of a P line is its target: P3 asks for page 18,
// one too far, while P5 leaves it out and gets its own number. P18 and the lines numbered 0 and 81
// lie just outside the slots.
TEST(ViewDefinition, EveryIndexFromTheDataIsChecked) {
    const ViewDefinition v = read(
        ":V\n{\nTYPE:1\nSET:18\nP17:1,2,3,4\nP18:5,6,7,8\nP3:1,1,9,9,0,99,18\nP4:1,1,9,9,0,99,1\nP5:1,1,9,9\n"
        "0:5,5\n80:7,8\n81:9,9\n}\n{\n1:1023,s1,A\n2:1024,s2,B\n3:-1,s3,C\n81:1,s4,D\n0:1,s5,E\n}\n{\n}\n");
    ASSERT_TRUE(v.found);
    EXPECT_EQ(v.pageButtons[17].area.x1, 1) << "slot 17 is the last one";
    EXPECT_EQ(v.pageButtons[17].target, 17);
    EXPECT_FALSE(v.pageButtons[3].area.set()) << "a page target beyond the pages makes the button inert";
    EXPECT_EQ(v.pageButtons[4].target, 1);
    EXPECT_EQ(v.pageButtons[5].target, 5);
    EXPECT_EQ(v.thumbs[80].x, 7);
    EXPECT_EQ(v.thumbs[1].x, ThumbOutside) << "entries without a line lie outside";
    const ViewPageDef& page = v.pages[0];
    EXPECT_EQ(page.entries[1].flag, 1023);
    EXPECT_EQ(page.entries[2].flag, -1) << "a flag past the E bank is locked";
    EXPECT_EQ(page.entries[3].flag, -1);
    EXPECT_FALSE(page.entries[0].present);
    EXPECT_EQ(page.entries[2].script, "S2");
    EXPECT_EQ(page.entries[2].caption, "B");
}

// The first block holds the view's settings and the later ones its pages, so GRA:C,D belongs to
// page 0. Counts below 1 become 1.
TEST(ViewDefinition, PageCountsAndBlocks) {
    struct Case {
        const char* name;
        const char* text;
        int pages;
        const char* pagePicture;  // page 0's picture
    } cases[] = {
        {"no SET is one page", ":V\n{\nGRA:A,B\n}\n", 1, "A"},
        {"SET 0 is one page", ":V\n{\nSET:0\nGRA:A,B\n}\n{\nGRA:C,D\n}\n", 1, "C"},
        {"negative SET", ":V\n{\nSET:-5\n}\n", 1, ""},
        {"a huge SET is capped", ":V\n{\nSET:999999999999\n}\n", ViewPageLimit, ""},
        {"a page's GRA wins", ":V\n{\nSET:1\nGRA:A,B\n}\n{\nGRA:C,D\n}\n", 1, "C"},
    };
    for (const Case& k : cases) {
        const ViewDefinition v = read(k.text);
        ASSERT_TRUE(v.found) << k.name;
        EXPECT_EQ(v.pageCount, k.pages) << k.name;
        EXPECT_EQ(v.pages.size(), size_t(k.pages)) << k.name;
        EXPECT_EQ(v.pages[0].picture, k.pagePicture) << k.name;
    }
    EXPECT_FALSE(read(":W\n{\n}\n").found);
}

// Bits follow the order of the lines, not the entry numbers: entry 2 comes first and takes bits 0
// and 1, so entry 1 starts at 2. The empty name takes no bit.
TEST(ViewDefinition, AGalleryEntryKeepsItsNamesInOrderAndAtMostFifty) {
    std::string many = "1:";
    for (int i = 0; i < 60; ++i) many += "p" + std::to_string(i) + ",";
    const ViewDefinition v = read(":V\n{\nSET:1\n}\n{\n2:a,,b\n" + many + "\n}\n");
    const ViewPageDef& page = v.pages[0];
    EXPECT_EQ(page.entries[2].pictures, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(page.entries[2].firstBit, 0);
    EXPECT_EQ(page.entries[1].pictures.size(), size_t(ViewFieldLimit));
    EXPECT_EQ(page.entries[1].firstBit, 2);
    EXPECT_EQ(v.listedPictures.size(), size_t(2 + ViewFieldLimit));
}

// A Shift-JIS trail byte can equal an ASCII letter, as 0x61 equals 'a'; changing it would make
// another character. The literal is split because the hex escape would swallow the c.
TEST(ViewDefinition, UpperCasingLeavesTrailBytesAlone) {
    EXPECT_EQ(upperDefinitionLine("ab\x83\x61" "c"), "AB\x83\x61" "C");
    EXPECT_EQ(upperDefinitionLine("\xE0\x7A" "z"), "\xE0\x7A" "Z");
}

// The M lines are read from VIEW_0 whichever view is asked for, and the name matches in any case.
TEST(ViewDefinition, ThePictureListIsViewOnesNames) {
    std::string text = ":VIEW_0\n{\nM2:1,2,3,4,1,3\n}\n:VIEW_1\n{\nSET:2\n}\n{\n1:a,b\n}\n{\n5:c\n}\n:VIEW_2\n{\n}\n{\n1:d\n}\n";
    for (char& c : text)
        if (c == '\n') c = 0;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(readViewerPictureList(bytes), (std::vector<std::string>{"A", "B", "C"}));
    const ViewDefinition v = readViewDefinition(bytes, "view_2");
    EXPECT_EQ(v.viewButtons[2].minPage, 1);
    EXPECT_EQ(v.viewButtons[2].maxPage, 3);
}

}  // namespace
}  // namespace orv
