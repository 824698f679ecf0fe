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

constexpr int RowEndFrom = StripWidth - 16;  // the caption-free right end of a plate

// "sys_tree": normal plate, normal mask, lit plate, lit mask side by side. The masks are
// never 0, so every byte of a plate's place is the plain weighted blend; with `clearEnds`
// the masks' right ends are 1 (normal) and 0 (lit), so that only the normal look blends
// there.
Image treeSheet(bool clearEnds = false) {
    Image sheet(4 * StripWidth, StripHeight);
    const uint32_t strips[4] = {0x2040C0, 0xA0A0A0, 0xC04020, 0xF0F0F0};
    for (int k = 0; k < 4; ++k) sheet.fill({k * StripWidth, 0, StripWidth, StripHeight}, strips[k]);
    if (clearEnds) {
        sheet.fill({StripWidth + RowEndFrom, 0, 16, StripHeight}, 0x010101);
        sheet.fill({3 * StripWidth + RowEndFrom, 0, 16, StripHeight}, 0x000000);
    }
    return sheet;
}

enum class Look { Normal, Highlighted, Dimmed };

// The scene under a plate blended with it by `look`, for the caption-free right end of
// row `row` in column `level`, compared with what the picture area shows. A group of
// 8 bytes whose mask bytes are all 0 keeps the scene exactly.
bool rowEndLooks(Engine& e, PixelView area, int level, int row, Look look, const Image& sheet = treeSheet()) {
    int plate = look == Look::Highlighted ? 2 : 0;
    int x0 = 26 + StripWidth * level, y0 = 123 + StripHeight * row;
    for (int y = 0; y < StripHeight; ++y)
        for (int group = 3 * RowEndFrom; group < 3 * StripWidth; group += 8) {
            int masks[8];
            bool clear = true;
            for (int i = 0; i < 8; ++i) {
                masks[i] = sheet.row(y)[3 * (plate + 1) * StripWidth + group + i];
                if (look == Look::Dimmed) masks[i] /= 2;
                clear = clear && masks[i] == 0;
            }
            for (int i = 0; i < 8; ++i) {
                int scene = e.SceneBuffer.row(y0 + y)[3 * x0 + group + i];
                int colour = sheet.row(y)[3 * plate * StripWidth + group + i];
                int expected = clear ? scene : (scene * (255 - masks[i]) + colour * masks[i]) >> 8;
                if (area.row(y0 + y)[3 * x0 + group + i] != expected) return false;
            }
        }
    return true;
}

struct TreeRun {
    TreeRun(const std::string& tree, const std::vector<int>& flags, const Image& sheet = treeSheet(),
            const Scripts& scripts = {{"main", "*seltree 0\n=\n"}})
        : game(withTree(scripts, tree), {{"sys_tree", sheet}}), run(game) {
        run.start([&](Engine& e) {
            // A scene on show, as a tree opens over one.
            e.SceneBuffer = patternImage(PictureWidth, PictureHeight, 4);
            e.ScreenBuffer = e.SceneBuffer;
            e.platform.copyToPictureArea(e.SceneBuffer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
            for (int flag : flags) e.vars.T.set(flag, true);
        });
    }
    static Scripts withTree(Scripts scripts, const std::string& tree) {
        scripts["seltree"] = tree;
        return scripts;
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

TEST(SelectionTree, AClearMaskLeavesTheSceneExactlyInEveryLook) {
    const Image sheet = treeSheet(true);
    TreeRun tree("Town,0,\n Shop,0,shop\nHarbour,0,harbour\nALLEND\n", {0}, sheet);
    Engine& e = tree.e();
    PixelView area = tree.run.platform.pictureArea();
    EXPECT_TRUE(rowEndLooks(e, area, 0, 1, Look::Normal, sheet)) << "a mask of 1 still blends";
    EXPECT_FALSE(sameRect(area, 26 + RowEndFrom, 153, 16, StripHeight, e.SceneBuffer.view()));
    PBMouseMove(e, 90, 138);  // on the branch: its sibling is dimmed, the mask halved to 0
    EXPECT_TRUE(sameRect(area, 26 + RowEndFrom, 153, 16, StripHeight, e.SceneBuffer.view())) << "dimmed";
    PBMouseMove(e, 90, 168);  // on the leaf: lit, its mask 0
    EXPECT_TRUE(sameRect(area, 26 + RowEndFrom, 153, 16, StripHeight, e.SceneBuffer.view())) << "highlighted";
}

TEST(SelectionTree, ALeafWhoseScriptIsMissingLeavesTheScriptWhereItWas) {
    struct Case {
        const char* name;
        const char* target;
        int32_t v1, v2;  // V001 is set only at a label ":buy", V002 only after the tree
        int32_t callDepth;
        const char* scriptName;
    } cases[] = {
        {"script and label there", "shop:buy", 9, 0, 1, "shop"},
        {"script missing, label in the running script", "nowhere:buy", 0, 1, 0, "main"},
        {"script missing, no label", "nowhere", 0, 1, 0, "main"},
    };
    for (const Case& k : cases) {
        Scripts scripts = {{"main", "*seltree 0\n!V002=1\n=\n:buy\n!V001=9\n=\n"},
                           {"shop", "!V001=5\n=\n:buy\n!V001=9\n=\n"}};
        TreeRun tree("Leaf,0," + std::string(k.target) + "\nALLEND\n", {0}, treeSheet(), scripts);
        Engine& e = tree.e();
        ASSERT_EQ(e.loop.SelectActive, 6) << k.name;
        PBMouseMove(e, 90, 138);
        e.loop.ClickDebounce = 0;
        PBMouseDown(e, MouseButton::Left, 90, 138);
        EXPECT_EQ(e.loop.SelectActive, 0) << k.name << ": the choice closes";
        EXPECT_TRUE(sameRect(tree.run.platform.pictureArea(), 26, 123, 544, 240, e.SceneBuffer.view())) << k.name;
        tree.run.start();
        EXPECT_EQ(e.vars.V[1], k.v1) << k.name;
        EXPECT_EQ(e.vars.V[2], k.v2) << k.name;
        EXPECT_EQ(e.script.CallDepth, k.callDepth) << k.name;
        EXPECT_EQ(e.script.CurrentScriptName, k.scriptName) << k.name;
    }
}

}  // namespace
}  // namespace orv::test
