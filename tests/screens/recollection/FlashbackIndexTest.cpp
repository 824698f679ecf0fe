/*
 * Checks how the flashback index is parsed from bytes and how visited flags turn it into a list of
 * scenes. One entry number ties the steps together: it is the position in FlashbackTexts and
 * FlashbackScripts, the flag that markVisited sets, and the value layOutSceneList puts in a cell.
 * Marking therefore has to come before the layout, which leaves unvisited entries out.
 */
#include "screens/recollection/FlashbackIndex.h"

#include <gtest/gtest.h>

#include "screens/recollection/RecollectionRules.h"

namespace orv {
namespace {

// The reader expects lines ended by zero bytes, so the tests write newlines for legibility and
// this swaps them.
FlashbackIndex read(const std::string& text) {
    std::string bytes = text;
    for (char& c : bytes)
        if (c == '\n') c = 0;
    return readFlashbackIndex({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// Entries count from the first label after the settings: :CH1 is 0, "First days" 1, Arrival 2, the
// bare "*" 5, Alone 6, :CH2A 7, Glass 11 and :END 12. The expected numbers below rely on this
// order.
const char* const Index =
    ":SETTING\nch1\nch2a,ch2b\n"
    ":CH1\n*First days\nArrival,s_arrive\nLetter,s_letter\nHarbour,s_harbour\n*\nAlone,s_alone\n"
    ":CH2A\n*Night\nLamp,s_lamp\n:CH2B\nGlass,s_glass\n:END\nafter,s_after\n";

TEST(FlashbackIndex, ChaptersAndEntriesAreRead) {
    const FlashbackIndex index = read(Index);
    EXPECT_EQ(index.chapterCount, 2);
    EXPECT_EQ(index.chapters[1], (std::vector<std::string>{":CH2A", ":CH2B"}));
    ASSERT_EQ(index.FlashbackTexts.size(), 13u) << "up to and with :END";
    EXPECT_EQ(index.FlashbackTexts[2], "ARRIVAL");
    EXPECT_EQ(index.FlashbackScripts[2], "S_ARRIVE");
    EXPECT_TRUE(index.FlashbackScripts[1].empty());
    EXPECT_FALSE(index.isScene(1));
    EXPECT_TRUE(index.isScene(2));
    EXPECT_FALSE(index.isScene(12));
}

// Ten rows of ten labels overrun both limits at once.
TEST(FlashbackIndex, RowsAndLabelsBeyondEightAreLeftOut) {
    std::string text = ":SETTING\n";
    for (int r = 0; r < 10; ++r) text += "a,b,c,d,e,f,g,h,i,j\n";
    const FlashbackIndex index = read(text + ":A\n:END\n");
    EXPECT_EQ(index.chapterCount, ChapterLimit);
    EXPECT_EQ(index.chapters[7].size(), size_t(ChapterLabelLimit));
}

// From the matching scene the walk goes back to the nearest named header and marks it too. S_ALONE
// at 6 passes the bare "*" at 5 without marking it and reaches 1, while S_GLASS at 11 meets the
// label at 10 first and marks no header.
TEST(FlashbackIndex, VisitingMarksTheSceneAndItsGroupHeader) {
    const FlashbackIndex index = read(Index);
    struct Case {
        const char* name;
        const char* script;
        std::vector<int> marked;
    } cases[] = {
        {"a scene under a header", "S_LETTER", {1, 3}},
        {"a row break does not stop the walk", "S_ALONE", {1, 6}},
        {"a label ends the walk", "S_GLASS", {11}},
        {"an unknown script", "S_NONE", {}},
        {"a copy to replay", "K_S_LETTER", {}},
    };
    for (const Case& k : cases) {
        FlagBank<RecollectionFlagCount> flags;
        markVisited(index, flags, k.script);
        std::vector<int> marked;
        for (int n = 0; n < 20; ++n)
            if (flags.test(n)) marked.push_back(n);
        EXPECT_EQ(marked, k.marked) << k.name;
    }
}

// The list is four cells wide and a header takes a whole row, so the first scene lands in cell 4.
// A locked scene keeps its place as entry 0, and the bare "*" moves Alone from cell 7 to 8.
TEST(FlashbackIndex, TheListLeavesLockedScenesEmptyAndHeadersTheirRows) {
    const FlashbackIndex index = read(Index);
    FlagBank<RecollectionFlagCount> flags;
    markVisited(index, flags, "S_ARRIVE");
    markVisited(index, flags, "S_HARBOUR");
    markVisited(index, flags, "S_ALONE");
    const auto cells = layOutSceneList(index, flags, ":CH1");
    EXPECT_EQ(cells[0].header, 1);
    EXPECT_EQ(cells[4].entry, 2);
    EXPECT_EQ(cells[5].entry, 0) << "the locked letter";
    EXPECT_EQ(cells[6].entry, 4);
    EXPECT_EQ(cells[8].entry, 6) << "after the row break";
    const auto night = layOutSceneList(index, FlagBank<RecollectionFlagCount>(), ":CH2A");
    EXPECT_EQ(night[0].header, 0) << "a header with nothing visited shows nothing";
    EXPECT_EQ(night[4].entry, 0);
}

// With every header visited, 400 rows of four cells would be needed. Header entries start at 1,
// after the label, so row 37 begins at cell 148 and holds entry 38.
TEST(FlashbackIndex, TheListWalkStaysWithinItsCells) {
    std::string text = ":SETTING\nA\n:A\n";
    for (int i = 0; i < 400; ++i) text += "*h" + std::to_string(i) + "\n";
    const FlashbackIndex index = read(text + ":END\n");
    FlagBank<RecollectionFlagCount> flags;
    for (int n = 0; n < 400; ++n) flags.set(n, true);
    const auto cells = layOutSceneList(index, flags, ":A");
    EXPECT_EQ(cells[148].header, 38);
}

}  // namespace
}  // namespace orv
