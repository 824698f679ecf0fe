// Page rewind: how far back and forward it goes, and a rewound page as it looked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "text/BacklogViewFixture.h"

namespace orv::test {
namespace {

// Pages 0 to 4 are stored and depth d shows page 5 − d. Depth 1 is the current page, so entering
// starts at depth 2, page 3. Stepping forward from there leaves the rewind.
TEST(PageRewind, RewindGoesBackToTheFirstPageAndForwardToTheLivePage) {
    ViewRun v;
    Engine& e = v.e();
    storeNumberedPages(e, 5);
    // The live background is green, a colour that no stored page has; page 3, for example, reads
    // (3 + 1) × 16 = 64.
    e.scene.CurrentBackgroundName = "S0g0";
    struct Step {
        int direction;  // 0: enter
        int depth;
        int page;       // -1: the live scene
    };
    const Step steps[] = {{0, 2, 3}, {1, 3, 2}, {1, 4, 1}, {1, 5, 0}, {-1, 4, 1}, {-1, 3, 2}, {-1, 2, 3}, {-1, 1, -1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "direction " << s.direction << " to depth " << s.depth);
        if (s.direction == 0) enterPageRewind(e);
        else stepPageRewind(e, s.direction);
        EXPECT_EQ(e.backlogView.RewindDepth, s.depth);
        EXPECT_EQ(e.loop.EngineMode, s.page >= 0 ? ModePageRewind : ModeScript);
        EXPECT_EQ(e.loop.OverlayActive, s.page >= 0);
        EXPECT_EQ(v.at(400, 100), s.page >= 0 ? uint32_t((s.page + 1) * 16) : 0x00FF00u);
        // Leaving shows the current page once more, with its voice.
        EXPECT_EQ(v.sounds().back(), "play se VP" + std::to_string(s.page >= 0 ? s.page : 4));
    }
}

// Entering gives depth 2 and three steps reach 5, the number of stored pages. A further step must
// change neither the depth nor the sound log.
TEST(PageRewind, RewindAtTheDeepestPageStaysAndPlaysNothingMore) {
    ViewRun v;
    storeNumberedPages(v.e(), 5);
    enterPageRewind(v.e());
    for (int i = 0; i < 3; ++i) stepPageRewind(v.e(), 1);
    const size_t sounds = v.sounds().size();
    stepPageRewind(v.e(), 1);
    EXPECT_EQ(v.e().backlogView.RewindDepth, 5);
    EXPECT_EQ(v.sounds().size(), sounds);
}

TEST(PageRewind, ARewoundPageShowsItsSceneAndItsTextInYellow) {
    struct Case {
        const char* name;
        const char* background;
        int textMode;
        uint32_t colour;
        // With the default of 8 a full byte of 255 is shown as 127 in text mode.
        int32_t s008 = 8;
    };
    const Case cases[] = {
        {"solid g00 is red", "Sg00", 0, 0x0000FF},
        {"solid 000 is black", "S000", 0, 0x000000},
        {"a picture", "ABG", 0, 0xFF0000},
        {"text mode darkens by S008", "Sg00", 1, 0x00007F},
        {"a huge S008 leaves the scene at full level", "Sg00", 1, 0x0000FF, INT32_MAX},
    };
    const uint8_t block[2] = {0x81, 0xA1};  // ■
    for (const Case& c : cases) {
        ViewRun v;
        Engine& e = v.e();
        e.vars.S[8] = c.s008;
        e.scene.CurrentBackgroundName = c.background;
        e.vars.S[150] = c.textMode;
        // The first cell of a fresh page in each mode.
        const int row = c.textMode ? 0 : 1, column = c.textMode ? 0 : 2;
        e.text.characters[row][column] = block[0];
        e.text.characters[row][column + 1] = block[1];
        // Stores the page under test. The second storePage, with the mode reset and the row
        // emptied, makes it the previous page, which is the one enterPageRewind opens.
        storePage(e);
        e.vars.S[150] = 0;
        e.text.characters[row].fill(0);
        storePage(e);
        enterPageRewind(e);
        EXPECT_EQ(v.at(400, 100), c.colour) << c.name;
        // S150 was set to 0 above, so the value found here must have come from the stored page.
        EXPECT_EQ(e.vars.S[150], c.textMode) << c.name;
        const int cellX = c.textMode ? 32 : 50 + 24, cellY = c.textMode ? 32 : 457 + 29;
        bool yellow = false;
        for (int y = cellY; y < cellY + 40; ++y)
            for (int x = cellX; x < cellX + 32; ++x) {
                const uint32_t pixel = v.at(x, y);
                // Yellow means high red and green, the two low bytes, with little blue. One such
                // pixel in the cell is enough, so the test does not depend on the glyph's exact
                // shape.
                yellow |= (pixel & 0xFF) > 200 && (pixel >> 8 & 0xFF) > 200 && (pixel >> 16) < 60;
            }
        EXPECT_TRUE(yellow) << c.name;
        // The yellow must not stay selected, or text drawn later would take it over.
        EXPECT_EQ(e.glyphs.currentColour, textPaletteColour(0)) << c.name;
    }
}

}  // namespace
}  // namespace orv::test
