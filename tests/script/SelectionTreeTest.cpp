// Selection trees: the definition read at start-up, what each column takes and shows,
// and the plates' three looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "script/ChoiceFixture.h"

namespace orv::test {
namespace {

constexpr int StripWidth = 136;
constexpr int StripHeight = 30;

// "sys_tree": normal plate, normal mask, lit plate, lit mask side by side. The masks are
// never 0, so every byte of a plate's place is the plain weighted blend.
Image treeSheet() {
    Image sheet(4 * StripWidth, StripHeight);
    const uint32_t strips[4] = {0x2040C0, 0xA0A0A0, 0xC04020, 0xF0F0F0};
    for (int k = 0; k < 4; ++k) sheet.fill({k * StripWidth, 0, StripWidth, StripHeight}, strips[k]);
    return sheet;
}

enum class Look { Normal, Highlighted, Dimmed };

// The scene under a plate blended with it by `look`, for the caption-free right end of
// row `row` in column `level`, compared with what the picture area shows.
bool rowEndLooks(Engine& e, PixelView area, int level, int row, Look look) {
    const Image sheet = treeSheet();
    int plate = look == Look::Highlighted ? 2 : 0;
    int x0 = 26 + StripWidth * level, y0 = 123 + StripHeight * row;
    for (int y = 0; y < StripHeight; ++y)
        for (int x = StripWidth - 16; x < StripWidth; ++x)
            for (int b = 0; b < 3; ++b) {
                int scene = e.SceneBuffer.row(y0 + y)[3 * (x0 + x) + b];
                int colour = sheet.row(y)[3 * (plate * StripWidth + x) + b];
                int mask = sheet.row(y)[3 * ((plate + 1) * StripWidth + x) + b];
                if (look == Look::Dimmed) mask /= 2;
                if (area.row(y0 + y)[3 * (x0 + x) + b] != ((scene * (255 - mask) + colour * mask) >> 8)) return false;
            }
    return true;
}

struct TreeRun {
    TreeRun(const std::string& tree, const std::vector<int>& flags)
        : game(Scripts{{"main", "*seltree 0\n=\n"}, {"seltree", tree}}, {{"sys_tree", treeSheet()}}), run(game) {
        run.start([&](Engine& e) {
            // A scene on show, as a tree opens over one.
            e.SceneBuffer = patternImage(PictureWidth, PictureHeight, 4);
            e.ScreenBuffer = e.SceneBuffer;
            e.platform.copyToPictureArea(e.SceneBuffer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
            for (int flag : flags) e.vars.T.set(flag, true);
        });
    }
    Engine& e() { return *run.engine; }
    ChoiceGame game;
    PlatformRun<> run;
};

TEST(SelectionTree, TheDefinitionIsReadAtStartUp) {
    ChoiceGame game(Scripts{{"main", "Hello\n=\n"}, {"seltree", "A,0,a\nEND\n\nB,0,b\n C,0,c\nEND\nD,0,d\nALLEND\nE,0,e\n"}});
    PlatformRun<> run(game);
    const SelectionTreeState& t = run.engine->choices.tree;
    ASSERT_EQ(t.trees.size(), 3u) << "read before the first pass, with no seltree command run";
    EXPECT_EQ(t.trees[1].size(), 2u) << "the empty line is passed over";
    EXPECT_EQ(t.trees[1][1].depth, 1);
    EXPECT_EQ(t.trees[1][1].target, "c");
    EXPECT_EQ(t.trees[2].size(), 1u) << "nothing after ALLEND";
}

TEST(SelectionTree, AColumnTakesItsFirstNineVisibleEntries) {
    std::string twelveLeaves, elevenChildren = "Town,0,\n";
    for (int i = 1; i <= 12; ++i) twelveLeaves += "Leaf" + std::to_string(i) + ",0,l" + std::to_string(i) + "\n";
    for (int i = 1; i <= 11; ++i) elevenChildren += " Child" + std::to_string(i) + ",0,c\n";
    struct Case {
        const char* name;
        std::string tree;
        std::vector<int> flags;  // the T flags set
        bool hoverFirstRow;
        int level;
        std::vector<int> entries;  // the entries of the level's rows
    } cases[] = {
        {"more than nine at the top", twelveLeaves + "ALLEND\n", {0}, false, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"more than nine children", elevenChildren + "ALLEND\n", {0}, true, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"hidden entries passed over", "A,0,a\nB,1,b\nC,0,c\nALLEND\n", {0}, false, 0, {0, 2}},
        {"children all hidden", "Town,0,\n Shop,1,shop\n Inn,2,inn\nHarbour,0,h\nALLEND\n", {0}, true, 1, {}},
    };
    for (const Case& k : cases) {
        TreeRun tree(k.tree, k.flags);
        Engine& e = tree.e();
        ASSERT_EQ(e.loop.SelectActive, 6) << k.name;
        if (k.hoverFirstRow) PBMouseMove(e, 90, 138);
        std::vector<int> rows;
        for (int32_t entry : e.choices.tree.rows[k.level])
            if (entry >= 0) rows.push_back(entry);
        EXPECT_EQ(rows, k.entries) << k.name;
        PixelView area = tree.run.platform.pictureArea();
        int x = 26 + StripWidth * k.level, taken = static_cast<int>(k.entries.size());
        EXPECT_TRUE(sameRect(area, x, 123 + StripHeight * taken, StripWidth, StripHeight * (10 - taken),
                             e.SceneBuffer.view()))
            << k.name << ": something is drawn below the last row";
    }
}

TEST(SelectionTree, ABranchWithEveryChildHiddenOpensAnEmptyColumn) {
    TreeRun tree("Town,0,\n Shop,1,shop\n Inn,2,inn\nHarbour,0,harbour\nALLEND\n", {0});
    Engine& e = tree.e();
    const SelectionTreeState& t = e.choices.tree;
    PixelView area = tree.run.platform.pictureArea();
    EXPECT_TRUE(rowEndLooks(e, area, 0, 0, Look::Normal));
    EXPECT_TRUE(rowEndLooks(e, area, 0, 1, Look::Normal));

    PBMouseMove(e, 90, 138);  // on the branch
    EXPECT_TRUE(t.childOpen);
    EXPECT_TRUE(t.pendingTarget.empty()) << "a branch is nothing to pick";
    EXPECT_TRUE(sameRect(area, 162, 123, StripWidth, 270, e.SceneBuffer.view())) << "the child column is empty";
    EXPECT_TRUE(rowEndLooks(e, area, 0, 0, Look::Normal)) << "the branch stays normal";
    EXPECT_TRUE(rowEndLooks(e, area, 0, 1, Look::Dimmed)) << "its sibling is dimmed";
    e.loop.ClickDebounce = 0;
    PBMouseDown(e, MouseButton::Left, 90, 138);
    EXPECT_EQ(e.loop.SelectActive, 6) << "a click on a branch picks nothing";

    PBMouseMove(e, 90, 168);  // on the leaf below it
    EXPECT_FALSE(t.childOpen);
    EXPECT_EQ(t.pendingTarget, "harbour");
    EXPECT_TRUE(rowEndLooks(e, area, 0, 0, Look::Normal));
    EXPECT_TRUE(rowEndLooks(e, area, 0, 1, Look::Highlighted)) << "the leaf under the pointer is lit";
}

}  // namespace
}  // namespace orv::test
