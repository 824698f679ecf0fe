#include "graphics/FullScreen.h"

#include "engine/Engine.h"
#include "engine/MainLoop.h"

namespace orv {

namespace {

constexpr int NarrowDesktopWidth = 600;
constexpr uint32_t FormChangePauseMs = 100;

void restoreNormalWindow(Engine& e) {
    SceneState& s = e.scene;
    e.platform.setFullScreen(false);
    e.platform.setBorderless(false);
    e.platform.setWindowPosition(s.SavedWindowLeft, s.SavedWindowTop);
    s.FullScreenFlag = false;
    s.WindowForm = WindowFormValue::Normal;
}

// The window changes form between passes of its own; events that arrive meanwhile
// (resizes, focus) are let through before the game goes on.
void settle(Engine& e) {
    e.platform.sleepMs(FormChangePauseMs);
    processPendingEvents(e);
}

}  // namespace

int startupScreenMode(Engine& e, int settingMode) {
    int width = 0, height = 0;
    if (settingMode == 0 && e.platform.desktopSize(width, height) && width <= NarrowDesktopWidth) return 2;
    return settingMode;
}

void enterFullScreen(Engine& e, int screenMode) {
    SceneState& s = e.scene;
    if (s.FullScreenFlag || screenMode == 0 || s.WindowForm != WindowFormValue::Normal) return;
    e.platform.windowPosition(s.SavedWindowLeft, s.SavedWindowTop);
    if (screenMode == 1) {
        if (!e.platform.setFullScreen(true)) return restoreNormalWindow(e);
        s.FullScreenFlag = true;
        s.WindowForm = WindowFormValue::FullScreen;
    } else {
        if (!e.platform.setBorderless(true)) return restoreNormalWindow(e);
        s.WindowForm = WindowFormValue::Borderless;
    }
}

// The borderless form is left too, not only a switched display: otherwise choosing the
// window mode again would keep a window without border or toolbar.
void leaveFullScreen(Engine& e) {
    if (e.scene.WindowForm == WindowFormValue::Normal && !e.scene.FullScreenFlag) return;
    restoreNormalWindow(e);
}

void changeScreenMode(Engine& e, int screenMode) {
    e.loop.BusyEffect = true;
    if (e.scene.WindowForm != WindowFormValue::Normal) {
        leaveFullScreen(e);
        settle(e);
    }
    if (screenMode != 0) {
        enterFullScreen(e, screenMode);
        settle(e);
    }
    e.loop.BusyEffect = false;
}

}  // namespace orv
