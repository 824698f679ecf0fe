// Running the settings dialog and applying what acts once it has closed.
#include <string>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "engine/ModalDialog.h"
#include "graphics/Composition.h"
#include "graphics/FullScreen.h"
#include "persistence/SettingsDialog.h"
#include "platform/TextCodec.h"
#include "text/GlyphRenderer.h"
#include "text/WindowImage.h"

namespace orv {

namespace {

int screenModeNow(const Engine& e) {
    switch (e.scene.WindowForm) {
    case WindowFormValue::FullScreen: return 1;
    case WindowFormValue::Borderless: return 2;
    case WindowFormValue::Normal: break;
    }
    return 0;
}

void rebuildTextLook(Engine& e) {
    const Settings& s = e.settings;
    buildWindowPicture(e);
    e.scene.WindowBackingValid = false;
    e.scene.TextBackdropLevel = s.TxbgA;
    e.glyphs.font = FontSpec{sjisToUtf8(s.FontName), s.FontSize, s.FontBold};
    refillGlyphCache(e.glyphs);
    // Special screens draw themselves; only the scene with its window is redrawn here.
    // The composed scene already holds the background and characters its names stand
    // for, so it is redrawn as it stands rather than loaded again.
    if (e.loop.EngineMode == ModeScript && e.loop.SelectActive == 0) {
        updateScreen(e);
        PBPaint(e);
    }
}

}  // namespace

void runSettingsDialog(Engine& e) {
    SettingsDialog dialog(e, e.settings.DialogPage);
    runDialog(e, dialog);
    e.settings.DialogPage = dialog.currentPage();
    applySettingsAfterDialog(e, dialog.textLookChanged());
}

void SettingsDialog::idle() { runDueTimerTick(e_); }

void applySettingsAfterDialog(Engine& e, bool textLookChanged) {
    if (textLookChanged) rebuildTextLook(e);
    Settings& s = e.settings;
    s.TextSpeedFast = e.store.readInt(SettingsKey, SettingsSection, "Delay", s.TextSpeedFast ? 1 : 0) != 0;
    s.GMode = e.store.readInt(SettingsKey, SettingsSection, "GMode", s.GMode ? 1 : 0) != 0;
    s.SMode = e.store.readInt(SettingsKey, SettingsSection, "SMode", s.SMode);
    // A narrow desktop keeps its borderless form for the window mode, as at start-up.
    int wanted = startupScreenMode(e, s.SMode);
    if (wanted == screenModeNow(e)) return;
    bool busy = e.loop.BusyEffect;
    changeScreenMode(e, wanted);
    e.loop.BusyEffect = busy;
    e.store.writeInt(SettingsKey, SettingsSection, "SMode", s.SMode);
}

}  // namespace orv
