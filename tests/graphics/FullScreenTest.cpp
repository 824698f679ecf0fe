// The window's forms for the screen-mode setting, on a recording headless platform that
// grants or refuses them as a test says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "graphics/FullScreen.h"
#include "graphics/RecordingPlatform.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// Members are built in declaration order: config and platform must stand before engine, whose
// constructor takes the platform and reads config.path through options(). The window opens at 100,
// 200, the place that leaving a form has to bring back.
struct ScreenRun {
    ScreenRun() : engine(platform, options()) { platform.openWindow("test", 100, 200); }
    EngineOptions options() {
        EngineOptions result;
        result.configDir = config.path;
        return result;
    }
    TempDir config;
    RecordingPlatform platform;
    Engine engine;
};

using Calls = std::vector<std::string>;

// Leaving mode 1 or 2 switches both forms off, whichever was on, while mode 0 makes no calls in
// either direction. FullScreenFlag is set for mode 1 alone; borderless shows only in WindowForm.
TEST(ScreenMode, EntersAndLeavesEachForm) {
    struct Case {
        int mode;
        Calls enterCalls, leaveCalls;
        WindowFormValue form;
        bool flag;
    };
    for (const Case& c : {Case{1, {"full screen on"}, {"full screen off", "borderless off"}, WindowFormValue::FullScreen, true},
                          Case{2, {"borderless on"}, {"full screen off", "borderless off"}, WindowFormValue::Borderless, false},
                          Case{0, {}, {}, WindowFormValue::Normal, false}}) {
        ScreenRun run;
        Engine& e = run.engine;
        enterFullScreen(e, c.mode);
        enterFullScreen(e, c.mode);  // a second call changes nothing
        EXPECT_EQ(run.platform.formCalls, c.enterCalls) << "mode " << c.mode;
        EXPECT_EQ(e.scene.WindowForm, c.form) << "mode " << c.mode;
        EXPECT_EQ(e.scene.FullScreenFlag, c.flag) << "mode " << c.mode;
        run.platform.formCalls.clear();
        // Moving the window away makes the restore visible: modes 1 and 2 must return it to 100,
        // 200, and mode 0, having nothing to undo, leaves it at 0, 0.
        run.platform.setWindowPosition(0, 0);
        leaveFullScreen(e);
        EXPECT_EQ(run.platform.formCalls, c.leaveCalls) << "mode " << c.mode;
        EXPECT_EQ(e.scene.WindowForm, WindowFormValue::Normal);
        EXPECT_FALSE(e.scene.FullScreenFlag);
        int left, top;
        run.platform.windowPosition(left, top);
        EXPECT_EQ(c.mode == 0 ? std::pair(0, 0) : std::pair(100, 200), std::pair(left, top)) << "mode " << c.mode;
    }
}

// The refused request is still recorded, so the log shows the attempt followed by the same two
// calls as a normal leave, and the last move puts the window back.
TEST(ScreenMode, RefusedFormRestoresTheNormalWindow) {
    ScreenRun run;
    Engine& e = run.engine;
    run.platform.allowForms = false;
    enterFullScreen(e, 1);
    EXPECT_EQ(run.platform.formCalls, (Calls{"full screen on", "full screen off", "borderless off"}));
    EXPECT_EQ(e.scene.WindowForm, WindowFormValue::Normal);
    EXPECT_FALSE(e.scene.FullScreenFlag);
    EXPECT_EQ(run.platform.moves.back(), std::pair(100, 200));
}

TEST(ScreenMode, NarrowDesktopsStartBorderless) {
    struct Case {
        int desktopWidth, setting, expected;
    };
    // The limit is inclusive: a width of 600 turns setting 0 into 2, and 601 doesn't. A width of 0
    // doesn't count as narrow, and a setting of 1 is kept even at 600.
    for (Case c : {Case{600, 0, 2}, Case{601, 0, 0}, Case{0, 0, 0}, Case{600, 1, 1}}) {
        ScreenRun run;
        run.platform.desktopWidth = c.desktopWidth;
        run.platform.desktopHeight = 480;
        EXPECT_EQ(startupScreenMode(run.engine, c.setting), c.expected) << c.desktopWidth << " " << c.setting;
    }
}

TEST(ScreenMode, ChangingTheSettingPausesAfterEachStepWithTheEffectGateSet) {
    ScreenRun run;
    Engine& e = run.engine;
    enterFullScreen(e, 1);
    run.platform.formCalls.clear();
    uint32_t before = run.platform.tickMs();
    changeScreenMode(e, 2);
    EXPECT_EQ(run.platform.formCalls, (Calls{"full screen off", "borderless off", "borderless on"}));
    // Leaving the old form and entering the new one each pause for 100 ms. The later change to
    // mode 0 has no form to enter, so it takes 100 ms in total.
    EXPECT_EQ(run.platform.tickMs() - before, 200u);
    EXPECT_EQ(e.scene.WindowForm, WindowFormValue::Borderless);
    EXPECT_FALSE(e.loop.BusyEffect);

    before = run.platform.tickMs();
    changeScreenMode(e, 0);
    EXPECT_EQ(e.scene.WindowForm, WindowFormValue::Normal);
    EXPECT_EQ(run.platform.tickMs() - before, 100u);
}

}  // namespace
}  // namespace orv::test
