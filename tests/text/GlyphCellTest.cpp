// Glyph cells: the level mapping, the placement of a bitmap and the shadow rule.
#include <gtest/gtest.h>

#include "text/GlyphFixtures.h"
#include "text/GlyphRenderer.h"

namespace orv {
namespace {

// --- Cells ---------------------------------------------------------------------------

TEST(GlyphCell, LevelsAreLiftedAndSaturate) {
    // Nonzero levels become 90 + 3 * level, held at 255: 1 gives 93, 54 gives 252 and 55 reaches
    // the limit. Level 0 stays 0 instead of becoming 90, so empty pixels remain empty.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 93}, {2, 96}, {30, 180}, {54, 252}, {55, 255}, {64, 255}};
    for (auto [level, expected] : cases) EXPECT_EQ(glyphLevel(level), expected) << "level " << level;
}

TEST(GlyphCell, TopRowLandsOnAscentMinusOriginPlusTwo) {
    struct Case {
        int ascent, originX, originY;
        // The row is ascent - originY + 2 and the column is originX: 20 - 10 + 2 = 12. The dropped
        // cases fall just outside on each side: column -1, column 32, row -1 and row 40.
        int row, column;  // -1: dropped
    } cases[] = {
        {20, 0, 20, 2, 0}, {20, 5, 10, 12, 5}, {21, 3, 0, 23, 3}, {21, 3, -2, 25, 3}, {20, 31, 0, 22, 31},
        {20, -1, 20, -1, -1}, {20, 32, 20, -1, -1}, {20, 0, 23, -1, -1}, {20, 0, -18, -1, -1},
    };
    for (const Case& c : cases) {
        GlyphCell cell;
        ASSERT_TRUE(makeGlyphCell(makeBitmap(1, 1, c.originX, c.originY, [](int, int) { return 64; }), c.ascent, cell));
        GlyphCell expected;
        // A dropped pixel is not a refusal: the call still succeeds and leaves an empty cell.
        if (c.row >= 0) expected.at(c.row, c.column) = 255;
        EXPECT_EQ(cell.coverage, expected.coverage)
            << "ascent " << c.ascent << " origin " << c.originX << "," << c.originY;
    }
    // Rows and columns of the black box keep their order.
    GlyphCell cell;
    // Indexed as [y][x]. The top row lands on 10 - 5 + 2 = 7 and the left column on 4.
    const uint8_t levels[2][2] = {{1, 54}, {0, 55}};
    ASSERT_TRUE(makeGlyphCell(makeBitmap(2, 2, 4, 5, [&](int x, int y) { return levels[y][x]; }), 10, cell));
    EXPECT_EQ(cell.at(7, 4), 93);
    EXPECT_EQ(cell.at(7, 5), 252);
    EXPECT_EQ(cell.at(8, 4), 0);
    EXPECT_EQ(cell.at(8, 5), 255);
}

TEST(GlyphCell, BitmapsOfACellOrMoreAreNoGlyph) {
    struct Case {
        // The byte count with padded rows decides, and 1280 (32 * 40) is already too much. Height
        // alone does not: 45 rows of 28 bytes pass.
        int width, height;
        bool glyph;
    } cases[] = {
        {29, 40, false},  // rows padded to 32: 1280 bytes
        {29, 39, true},   // 1248 bytes
        {28, 45, true},   // 1260 bytes, rows past the cell dropped
        {32, 40, false},
        {1, 0, false},
        {0, 5, false},
    };
    for (const Case& c : cases) {
        GlyphCell cell;
        // A marker to show whether a refused bitmap has touched the cell.
        cell.at(0, 0) = 7;
        bool made = makeGlyphCell(makeBitmap(c.width, c.height, 0, 0, [](int, int) { return 64; }), 20, cell);
        EXPECT_EQ(made, c.glyph) << c.width << "x" << c.height;
        if (!made) {
            EXPECT_EQ(cell.at(0, 0), 7) << "a refused bitmap leaves the cell alone";
        }
    }
}

TEST(GlyphCell, ShadowIsTheMeanOfTheFourNeighboursOneRowDown) {
    GlyphCell glyph;
    glyph.at(10, 5) = 200;
    glyph.at(20, 0) = 255;  // on the edge column: only its right neighbour's shadow sees it
    GlyphCell shadow;
    buildShadow(glyph, shadow);
    GlyphCell expected;
    // A single neighbour of 200 gives 200 / 4 = 50, and 255 / 4 is cut down to 63.
    expected.at(10, 5) = 50;  // from (9, 5), whose lower neighbour it is
    expected.at(11, 4) = 50;
    expected.at(11, 6) = 50;
    expected.at(12, 5) = 50;
    expected.at(21, 1) = 63;
    EXPECT_EQ(shadow.coverage, expected.coverage);
}

TEST(GlyphCell, ShadowEdgesStayClearWhateverTheGlyph) {
    GlyphCell glyph;
    glyph.coverage.fill(255);
    GlyphCell shadow;
    buildShadow(glyph, shadow);
    for (int r = 0; r < GlyphCellHeight; ++r)
        for (int k = 0; k < GlyphCellWidth; ++k) {
            // Row 1 would take its value from row 0, which has no neighbour above, so the top two
            // rows stay clear. The last row takes its value from the row before it, which has all
            // four neighbours, and so is filled. Four neighbours of 255 add up to 1020, more than
            // a byte holds, and must still average to 255.
            const bool edge = r < 2 || k == 0 || k == GlyphCellWidth - 1;
            EXPECT_EQ(shadow.at(r, k), edge ? 0 : 255) << "row " << r << " column " << k;
        }
}

}  // namespace
}  // namespace orv
