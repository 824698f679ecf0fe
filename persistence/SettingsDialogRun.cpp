// Running the settings dialog: on a port with a window the port shows it; otherwise the
// dialog stays open while the engine goes on delivering events, and automation closes it.
#include <string>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "graphics/Composition.h"
#include "graphics/FullScreen.h"
#include "persistence/SettingsDialog.h"
#include "platform/TextCodec.h"
#include "text/GlyphRenderer.h"
#include "text/WindowImage.h"

namespace orv {

namespace {

constexpr uint32_t DialogPollMs = 10;

// The dialog open now. It is modal, so there is at most one.
struct OpenDialog {
    Engine* engine = nullptr;
    SettingsDialog* dialog = nullptr;
};
OpenDialog openDialog;

void runFromEvents(Engine& e, SettingsDialog& dialog) {
    while (!dialog.closed() && !e.loop.WindowClosed) {
        processPendingEvents(e);
        if (dialog.closed()) break;
        // A run whose time is up has no one left to close the dialog.
        if (e.platform.runTimeOver()) dialog.close();
        else e.platform.sleepMs(DialogPollMs);
    }
}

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
    OpenDialog previous = openDialog;
    openDialog = {&e, &dialog};
    // The dialog owns the engine as a modal window would, also when it came from the
    // menu rather than the toolbar.
    bool busy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    if (!e.platform.runModalDialog(dialog)) runFromEvents(e, dialog);
    e.loop.BusyEffect = busy;
    openDialog = previous;
    e.settings.DialogPage = dialog.currentPage();
    applySettingsAfterDialog(e, dialog.textLookChanged());
}

void SettingsDialog::idle() { runDueTimerTick(e_); }

bool deliverSettingsDialogAction(Engine& e, std::string_view action) {
    if (openDialog.engine != &e || !openDialog.dialog) return false;
    return openDialog.dialog->perform(action);
}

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
