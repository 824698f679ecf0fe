// The status button on the day panel and the overlay it opens with every character's
// numbers.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/Blend.h"
#include "modes/DigitDrawing.h"
#include "modes/Modes.h"
#include "modes/training/Training.h"
#include "modes/training/TrainingRules.h"

namespace orv {
namespace {

constexpr int ButtonX = 71, ButtonY = 48, ButtonWidth = 88, ButtonHeight = 22;
constexpr int NormalRow = 0, PressedRow = 22, LitRow = 44;
constexpr Rect OverlayArea{168, 4, 560, 160};

void showButtonImage(Engine& e, int sourceRow, bool alsoOnScreen) {
    const Image& sheet = e.training.pictures.statusButton;
    const Rect image{0, sourceRow, ButtonWidth, ButtonHeight};
    if (alsoOnScreen) e.ScreenBuffer.copyFrom(sheet, image, ButtonX, ButtonY);
    e.platform.copyToPictureArea(sheet.view(), image, ButtonX, ButtonY);
    e.platform.refresh();
}

void showWholeScreen(Engine& e) {
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
    e.platform.refresh();
}

}  // namespace

void lightStatusButton(Engine& e, bool lit) {
    TrainingState& t = e.training;
    if (lit == t.statusButtonLit) return;
    t.statusButtonLit = lit;
    if (lit) {
        showButtonImage(e, LitRow, false);
    } else {
        e.platform.copyToPictureArea(e.ScreenBuffer.view(), {ButtonX, ButtonY, ButtonWidth, ButtonHeight}, ButtonX,
                                     ButtonY);
        e.platform.refresh();
    }
}

bool hoverStatusButton(Engine& e, int x, int y) {
    // Only the story's own screen offers the button; page rewind shares the bar's hover
    // test but not the status button.
    const bool over = e.loop.EngineMode == ModeScript && e.vars.S[4] != 0 && statusButtonHit(x, y);
    lightStatusButton(e, over);
    return over;
}

void pressStatusButton(Engine& e) {
    showButtonImage(e, PressedRow, true);
    openStatusOverlay(e);
}

bool clickStatusButton(Engine& e) {
    if (!e.training.statusButtonLit || e.loop.EngineMode != ModeScript) return false;
    pressStatusButton(e);
    return true;
}

void openStatusOverlay(Engine& e) {
    TrainingState& t = e.training;
    const Image& sheet = t.pictures.status;
    if (t.statusImage.width() != sheet.width() || t.statusImage.height() != sheet.height() / 2)
        t.statusImage.resize(sheet.width(), sheet.height() / 2);
    t.statusImage.copyFrom(e.SceneBuffer, {OverlayArea.x, OverlayArea.y, t.statusImage.width(), t.statusImage.height()},
                           0, 0);
    drawStackedMasked(t.statusImage, 0, sheet, 0);
    for (int i = 0; i < TrainingCharacters; ++i)
        for (int n = 0; n < 3; ++n)
            drawDigits(t.statusImage, t.pictures.digits, StatusDigits, e.vars.V[100 + 100 * i + 2 * n], 4,
                       100 * i + 103, 103 + 18 * n);
    const bool wasBusy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    setOverlayActive(e, true);
    e.ScreenBuffer.copyFrom(t.statusImage, {0, 0, t.statusImage.width(), t.statusImage.height()}, OverlayArea.x,
                            OverlayArea.y);
    e.platform.copyToPictureArea(t.statusImage.view(), {0, 0, t.statusImage.width(), t.statusImage.height()},
                                 OverlayArea.x, OverlayArea.y);
    e.platform.refresh();
    t.statusButtonLit = false;
    e.loop.EngineMode = ModeStatusOverlay;
    e.loop.BusyEffect = wasBusy;
}

// The scene comes back under the overlay together with the panels it covered, as they
// were last drawn: rebuilding them here would take the values the script changed since
// as the old ones, and a later flash would show no change.
void closeStatusOverlay(Engine& e) {
    e.ScreenBuffer.copyFrom(e.SceneBuffer, OverlayArea, OverlayArea.x, OverlayArea.y);
    if (e.vars.S[4] != 0) placePanelsOnScreen(e);
    e.ScreenBuffer.copyFrom(e.training.pictures.statusButton, {0, NormalRow, ButtonWidth, ButtonHeight}, ButtonX,
                            ButtonY);
    setOverlayActive(e, false);
    e.loop.EngineMode = ModeScript;
    showWholeScreen(e);
}

}  // namespace orv
