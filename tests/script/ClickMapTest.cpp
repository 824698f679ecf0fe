// Click maps: hotspots from the definition script "map", captions and conditions from the
// option block, the parts-sheet highlight and picks by either button.
#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "script/ChoiceFixture.h"

namespace orv::test {
namespace {

// F001 is clear in a new game, so (F001=1) disables the hotspot and (F001=0) leaves it usable. The
// map's caption, mark included, gives way only when text follows the brace or the condition.
TEST(ClickMap, TheOptionLineDecidesCaptionAndWhetherTheHotspotCanBeChosen) {
    struct Case {
        const char* name;
        const char* mapCaption;
        const char* optionLine;
        const char* caption;  // the caption in force
        bool enabled;
    } cases[] = {
        {"a bare brace keeps a lit caption", "*Shop", "{", "*Shop", true},
        {"a bare brace keeps a doubly lit caption", "#Gate", "{", "#Gate", true},
        {"a bare brace keeps a plain caption", "Park", "{", "Park", true},
        {"a false condition disables and keeps the caption", "*Shop", "{(F001=1)", "*Shop", false},
        {"a true condition alone keeps the caption", "#Gate", "{(F001=0)", "#Gate", true},
        {"a caption replaces the map's", "*Shop", "{Garden", "Garden", true},
        {"a caption after a condition replaces it too", "*Shop", "{(F001=0)Lake", "Lake", true},
    };
    for (const Case& k : cases) {
        // A second hotspot keeps the map open when the first one is disabled.
        std::string map = ":TOWN\n2\n" + std::string(k.mapCaption) + ",100,100,300,200,0,0,20,20\nPier,400,400,500,500\n";
        // The block has one option for two hotspots. The count still comes out as two because it
        // is taken from the map, and Pier stays usable without an option of its own.
        ChoiceGame game(Scripts{{"main", "*clickmap town\n" + std::string(k.optionLine) + "\n!V001=1\n}\n=\n"},
                         {"map", map}});
        PlatformRun<> run(game);
        run.start();
        Engine& e = *run.engine;
        const ChoiceState& c = e.choices;
        ASSERT_EQ(e.loop.SelectActive, 4) << k.name;
        ASSERT_EQ(c.OptionCount, 2) << k.name;
        EXPECT_EQ(c.OptionText[1], k.caption) << k.name;
        EXPECT_EQ(c.OptionEnabled[1], k.enabled) << k.name;
        // The label is 24 pixels high, so it starts at 100 + 38 = 138 in a hotspot that runs from
        // 100 to 200.
        EXPECT_EQ(c.MapLabel[1].y, 100 + (100 - 24) / 2) << k.name;
        // The two edges add up to twice the centre, 400 here. The tolerance of one allows for a
        // caption width that does not halve evenly.
        EXPECT_NEAR(c.MapLabel[1].x1 + c.MapLabel[1].x2, 100 + 300, 1) << k.name << ": the caption box is centred";
        PBMouseMove(e, 200, 150);
        EXPECT_EQ(c.OptionHover, k.enabled ? 1 : 0) << k.name;
    }
}

// Bodies belong to hotspots by order: the first block option serves the shop and the second the
// park. The point 250,250 lies in the gap between the two, where neither button may close the map.
TEST(ClickMap, EitherButtonPicksTheHotspotUnderThePointer) {
    struct Case {
        const char* name;
        MouseButton button;
        int x, y;
        int32_t picked;  // the V001 the pick sets; 0 when nothing is picked
    } cases[] = {
        {"left click on the park", MouseButton::Left, 350, 350, 2},
        {"right click on the park", MouseButton::Right, 350, 350, 2},
        {"right click on the shop", MouseButton::Right, 150, 150, 1},
        {"right click between them", MouseButton::Right, 250, 250, 0},
        {"left click between them", MouseButton::Left, 250, 250, 0},
    };
    for (const Case& k : cases) {
        ChoiceGame game(Scripts{{"main", "*clickmap town\n{\n!V001=1\n{\n!V001=2\n}\n!V002=7\n=\n"},
                         {"map", ":town\n2\n*Shop,100,100,200,200\nPark,300,300,400,400\n"}});
        PlatformRun<> run(game);
        run.start();
        Engine& e = *run.engine;
        ASSERT_EQ(e.loop.SelectActive, 4) << k.name;
        PBMouseMove(e, k.x, k.y);
        e.loop.ClickDebounce = 0;
        PBMouseDown(e, k.button, k.x, k.y);
        EXPECT_EQ(e.loop.SelectActive, k.picked ? 0 : 4) << k.name;
        // After a miss the map is still open and no option body has been entered, so there are no
        // variables to check.
        if (!k.picked) continue;
        run.start();
        EXPECT_EQ(e.vars.V[1], k.picked) << k.name;
        EXPECT_EQ(e.vars.V[2], 7) << k.name;
    }
}

// A caption marked # lights a second rectangle besides the hotspot itself. Here that is the 40 by
// 30 area at 300,300 of the sheet, drawn at the last two numbers or, when they are left out, at
// its own position.
TEST(ClickMap, LeavingADoublyLitHotspotRestoresBothOfItsRectangles) {
    struct Case {
        const char* name;
        const char* gate;
        int copyX, copyY;  // where the second highlight lands
    } cases[] = {
        {"copy placed", "#Gate,100,100,200,200,300,300,340,330,500,400", 500, 400},
        {"copy in place", "#Gate,100,100,200,200,300,300,340,330", 300, 300},
    };
    for (const Case& k : cases) {
        ChoiceGame game(Scripts{{"main", "*clickmap town\n{\n{\n}\n=\n"},
                         {"map", ":town\n2\n" + std::string(k.gate) + "\n*Shop,200,100,300,200\n"}});
        PlatformRun<> run(game);
        // Screen and sheet get different patterns, so a compared rectangle shows which of the two
        // its pixels came from.
        const Image screen = patternImage(PictureWidth, PictureHeight, 3);
        const Image sheet = patternImage(PictureWidth, PictureHeight, 9);
        // Both images have to be in place before the map opens, since hovering copies from the
        // sheet and leaving restores from the screen buffer.
        run.start([&](Engine& e) {
            e.ScreenBuffer = screen;
            e.scene.PartsSheet = sheet;
        });
        Engine& e = *run.engine;
        ASSERT_EQ(e.loop.SelectActive, 4) << k.name;
        PixelView area = run.platform.pictureArea();

        PBMouseMove(e, 150, 150);
        EXPECT_TRUE(sameRect(area, 100, 100, 100, 100, sheet.view())) << k.name << ": the gate is lit";
        // The source position is passed separately because in the first case the copy lands away
        // from where it lies on the sheet.
        EXPECT_TRUE(sameRect(area, k.copyX, k.copyY, 40, 30, sheet.view(), 300, 300)) << k.name;

        // The shop begins at x 200, exactly where the gate ends, so this one move has to restore
        // both of the gate's rectangles and light the shop, with no empty ground between.
        PBMouseMove(e, 250, 150);
        EXPECT_TRUE(sameRect(area, 100, 100, 100, 100, screen.view())) << k.name << ": the gate is restored";
        EXPECT_TRUE(sameRect(area, k.copyX, k.copyY, 40, 30, screen.view()))
            << k.name << ": the gate's second highlight stays behind";
        EXPECT_TRUE(sameRect(area, 200, 100, 100, 100, sheet.view())) << k.name << ": the shop is lit";

        // Comparing the whole picture area also catches stray pixels outside the rectangles
        // checked so far.
        PBMouseMove(e, 600, 50);
        EXPECT_TRUE(sameRect(area, 0, 0, PictureWidth, PictureHeight, screen.view()))
            << k.name << ": off every hotspot the whole picture area is restored";
    }
}

}  // namespace
}  // namespace orv::test
