// The hidden message window and the panic picture: what each shows, and the screen
// given back exactly after the click that ends it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "graphics/BmpWriter.h"
#include "text/BacklogViewFixture.h"

namespace orv::test {
namespace {

// The grey strip stands in for the message window. The point (400, 500) lies inside it, rows 450
// to 593, so reading SceneColour there proves that hiding uncovers the scene.
TEST(HiddenViews, TheHiddenWindowShowsTheSceneUntilAClick) {
    ViewRun v;
    Engine& e = v.e();
    e.ScreenBuffer.fill({0, 450, PictureWidth, 144}, 0x777777);
    showImage(e, e.ScreenBuffer);
    // Taken after showImage, so it holds the grey strip. The click must bring back exactly this
    // picture, not merely some window.
    const std::vector<uint8_t> before = v.snapshot();
    hideWindowView(e);
    EXPECT_EQ(e.loop.EngineMode, ModeWindowHidden);
    EXPECT_TRUE(e.loop.OverlayActive);
    EXPECT_EQ(v.at(400, 500), SceneColour);
    PBMouseDown(e, MouseButton::Left, 400, 300);
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
    EXPECT_FALSE(e.loop.OverlayActive);
    EXPECT_TRUE(v.snapshot() == before) << "the screen did not come back";
}

TEST(HiddenViews, ThePanicPictureCoversTheScreenUntilAClick) {
    Image full = solidImage(PictureWidth, PictureHeight, 0x3366CC);
    Image small = solidImage(100, 50, 0x3366CC);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;  // empty: no file
        uint32_t topLeft, elsewhere;
    };
    // The two sample points tell the cases apart: (10, 10) lies inside the 100x50 picture and
    // (700, 500) outside it. Without a usable file both keep ScreenColour.
    const Case cases[] = {
        {"an 800x600 picture", encodeBmp24(full.view()), 0x3366CC, 0x3366CC},
        {"a smaller one sits top-left on black", encodeBmp24(small.view()), 0x3366CC, 0x000000},
        {"no file keeps the screen", {}, ScreenColour, ScreenColour},
        {"a damaged file keeps the screen", {'B', 'M', 1, 2, 3}, ScreenColour, ScreenColour},
    };
    for (const Case& c : cases) {
        ViewRun v;
        Engine& e = v.e();
        // The engine is already running when the file is written, so showPanicScreen has to find
        // it at the moment of the call.
        if (!c.file.empty()) std::ofstream(v.game.dir + "/panic.bmp", std::ios::binary)
                                 .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
        const std::vector<uint8_t> before = v.snapshot();
        showPanicScreen(e);
        EXPECT_EQ(v.at(10, 10), c.topLeft) << c.name;
        EXPECT_EQ(v.at(700, 500), c.elsewhere) << c.name;
        // These flags are expected in every case, so a missing or damaged file still enters the
        // panic state and still needs the click to leave it.
        EXPECT_TRUE(e.loop.PanicShown && e.loop.BusyEffect && e.loop.OverlayActive && e.sound.SoundMuted) << c.name;
        // Nothing but a click ends it: passes, the wheel and keys leave it up.
        FormMouseWheel(e, 1);
        FormKeyPress(e, Key::Backspace, 0);
        v.run->passes(3);
        EXPECT_TRUE(e.loop.PanicShown) << c.name;
        PBMouseDown(e, MouseButton::Left, 400, 300);
        EXPECT_FALSE(e.loop.PanicShown || e.loop.BusyEffect || e.loop.OverlayActive || e.sound.SoundMuted) << c.name;
        EXPECT_TRUE(v.snapshot() == before) << c.name << ": the screen did not come back";
        // The screen buffer is checked apart from the snapshot: the panic picture must not stay
        // behind in it, or a later redraw would bring it back.
        EXPECT_EQ(colourAt(e.ScreenBuffer, 700, 500), ScreenColour) << c.name;
    }
}

}  // namespace
}  // namespace orv::test
