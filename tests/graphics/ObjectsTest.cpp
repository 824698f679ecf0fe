// Masked objects: loading, drawing on the visible area alone or into ScreenBuffer too,
// the backdrop, clipping at the picture area's edges, and what does nothing.
#include <gtest/gtest.h>

#include "graphics/MotionFixture.h"

namespace orv::test {
namespace {

constexpr uint32_t Grey = 0x808080;
// The three channels differ, so a swapped channel order would show, which it could not with Grey.
constexpr uint32_t Lamp = 0x20C0F0;

// A 100x80 lantern: the upper 40 rows its picture, the lower 40 its mask, which covers
// the left 48 columns.
Image lantern() {
    Image image(100, 80);
    image.fill({0, 0, 100, 40}, Lamp);
    image.fill({0, 40, 48, 40}, 0xFFFFFF);
    return image;
}

// The base constructor only starts the game, so the grey screen set up here is in place before the
// script loads the lantern as object 3 and runs the commands under test. The script sets V001
// last, which ends the loop; the 5000 ms limit ends it if a command never returns.
struct ObjectRun : MotionRun {
    explicit ObjectRun(const std::string& commands)
        : MotionRun("*obj_load 3,LANTERN\n" + commands + "!V001=1\n=\n", {}, {{"LANTERN", lantern()}}) {
        engine.ScreenBuffer.fillAll(Grey);
        showImage(engine, engine.ScreenBuffer);
        while (engine.vars.V[1] == 0 && run.platform.tickMs() < 5000) run.passes(1);
    }
};

// With the lantern at 200,100 the point 210,110 is its pixel 10,10, under the mask. Column 260 is
// its column 60, past the 48 masked ones, and row 141 is its row 41, past the 40 picture rows.
TEST(Objects, SetDrawsOnTheVisibleAreaAndFixIntoTheScreenToo) {
    struct Row {
        const char* name;
        const char* commands;
        bool onScreenBuffer;
    };
    for (const Row& row : {Row{"set", "*obj_set 3,200,100\n", false}, Row{"fix", "*obj_fix 3,200,100\n", true},
                           Row{"upper case", "*obj_SET 3,200,100\n", false}}) {
        SCOPED_TRACE(row.name);
        ObjectRun m(row.commands);
        EXPECT_EQ(m.engine.motion.objects[3].scratch.width(), 100);
        EXPECT_EQ(m.engine.motion.objects[3].scratch.height(), 40);
        EXPECT_EQ(colourAt(m.visible(), 210, 110), throughFullMask(Lamp));
        EXPECT_EQ(colourAt(m.visible(), 260, 110), Grey) << "masked out";
        EXPECT_EQ(colourAt(m.visible(), 210, 141), Grey) << "only the picture half is drawn";
        EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 210, 110), row.onScreenBuffer ? throughFullMask(Lamp) : Grey);
    }
}

// All rows but the last four would reach over an edge only in part: at 760 the lantern spans
// columns 760 to 859, and at -20,-30 the point 5,5 is its pixel 25,35, still under the mask. The
// check reads ScreenBuffer because fix draws there too.
TEST(Objects, ClipsAtThePictureAreaAndIgnoresWhatCannotBeDrawn) {
    struct Row {
        const char* name;
        const char* commands;
        int x, y;
        uint32_t expected;
    };
    for (const Row& row : {Row{"past the right edge", "*obj_fix 3,760,10\n", 770, 20, throughFullMask(Lamp)},
                           Row{"past the bottom", "*obj_fix 3,10,580\n", 20, 599, throughFullMask(Lamp)},
                           Row{"above and left", "*obj_fix 3,-20,-30\n", 5, 5, throughFullMask(Lamp)},
                           Row{"wholly outside", "*obj_fix 3,900,10\n", 799, 20, Grey},
                           Row{"a number out of range", "*obj_fix 40,10,10\n", 20, 20, Grey},
                           Row{"an object not loaded", "*obj_fix 4,10,10\n", 20, 20, Grey},
                           Row{"a deleted object", "*obj_del 3\n*obj_fix 3,10,10\n", 20, 20, Grey},
                           Row{"fix without fields", "*obj_fix\n", 20, 20, Grey}}) {
        SCOPED_TRACE(row.name);
        ObjectRun m(row.commands);
        EXPECT_EQ(colourAt(m.engine.ScreenBuffer, row.x, row.y), row.expected);
    }
}

// The object set at 0,0 is dropped by the reset, so 5,5 stays grey although the mask would cover
// it there. The second show comes after the end and must leave the visible area as the first one
// made it.
TEST(Objects, TheBackdropGathersObjectsUntilShown) {
    ObjectRun m("*obj_b_set 3,0,0\n*obj_b_make\n*obj_b_reset\n*obj_b_set 3,300,300\n*obj_b_show\n*obj_b_end\n*obj_b_show\n");
    EXPECT_EQ(colourAt(m.visible(), 310, 310), throughFullMask(Lamp));
    EXPECT_EQ(colourAt(m.visible(), 5, 5), Grey);
    EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 310, 310), Grey);
    EXPECT_FALSE(m.engine.motion.hasBackdrop);
}

// Frame 1 shows the lantern and frame 2 the erased area, so the time between them is the 200 ms
// given as the fourth field of obj_set.
TEST(Objects, WaitsAfterDrawingAndEraseRestoresTheScreen) {
    ObjectRun m("*obj_set 3,10,10,200\n*obj_era 3,10,10,-5\n");
    std::vector<ShownFrame> frames = m.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].timeMs - frames[1].timeMs, 200u);
    EXPECT_EQ(colourAt(frames[1].picture, 20, 20), throughFullMask(Lamp));
    EXPECT_EQ(colourAt(frames[2].picture, 20, 20), Grey);
}

}  // namespace
}  // namespace orv::test
