// The two views that take the story off the screen for a moment: the scene without the
// message window, and the panic picture that covers everything.
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/BmpReader.h"
#include "graphics/Composition.h"
#include "platform/Files.h"
#include "screens/Screens.h"
#include "sound/Channels.h"
#include "text/BacklogView.h"

namespace orv {
namespace {

constexpr const char* PanicPictureFile = "panic.bmp";

// The panic picture into the screen buffer at its top-left corner on black. A file that
// is missing or not a readable bitmap leaves the screen buffer as it was.
void loadPanicPicture(Engine& e) {
    std::optional<std::vector<uint8_t>> file = readWholeFile(PanicPictureFile);
    if (!file) {
        scriptWarning(e, std::string("missing picture '") + PanicPictureFile + "'");
        return;
    }
    Image picture;
    BmpResult result = decodeBmp(*file, picture);
    if (!result) {
        scriptWarning(e, std::string(PanicPictureFile) + ": " + result.fault);
        return;
    }
    e.ScreenBuffer.fillAll(0);
    e.ScreenBuffer.copyFrom(picture, {0, 0, picture.width(), picture.height()}, 0, 0);
}

}  // namespace

void hideWindowView(Engine& e) {
    if (e.vars.S[28] == 0 || e.loop.EngineMode == ModeWindowHidden) return;
    setOverlayActive(e, true);
    e.backlogView.hiddenWindowScreen = e.ScreenBuffer;
    showImage(e, e.SceneBuffer);
    e.loop.EngineMode = ModeWindowHidden;
}

void endHiddenWindowView(Engine& e) {
    if (e.loop.EngineMode != ModeWindowHidden) return;
    Image& saved = e.backlogView.hiddenWindowScreen;
    showImage(e, saved);
    saved = Image();
    e.loop.EngineMode = ModeScript;
    setOverlayActive(e, false);
    redrawQuickButtons(e);
}

void showPanicScreen(Engine& e) {
    LoopState& loop = e.loop;
    if (loop.PanicShown) return;
    setSoundMuted(e, true);
    e.backlogView.panicScreen = e.ScreenBuffer;
    loadPanicPicture(e);
    setOverlayActive(e, true);
    showImage(e, e.ScreenBuffer);
    loop.PanicShown = true;
    // BusyEffect holds the script and the timer. It is a flag, not a counter: the
    // picture keeps the value it found and gives it back, so whatever held it before
    // still holds it after.
    e.backlogView.busyBeforePanic = loop.BusyEffect;
    loop.BusyEffect = true;
    StopVoice(e);
}

void endPanicScreen(Engine& e) {
    LoopState& loop = e.loop;
    if (!loop.PanicShown) return;
    setSoundMuted(e, false);
    Image& saved = e.backlogView.panicScreen;
    e.ScreenBuffer = saved;
    showImage(e, e.ScreenBuffer);
    saved = Image();
    loop.PanicShown = false;
    loop.BusyEffect = e.backlogView.busyBeforePanic;
    setOverlayActive(e, false);
}

}  // namespace orv
