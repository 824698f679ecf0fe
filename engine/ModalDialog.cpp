#include "engine/ModalDialog.h"

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "engine/Input.h"
#include "platform/DialogActions.h"

namespace orv {
namespace {

constexpr uint32_t DialogPollMs = 10;

void runFromEvents(Engine& e, DialogModel& model) {
    while (!model.closed() && !e.loop.WindowClosed) {
        processPendingEvents(e);
        if (model.closed()) break;
        // A run whose time is up, or whose input is used up with no end in time, has no
        // one left to close the dialog.
        if (e.platform.runTimeOver() || e.platform.inputExhausted()) model.close();
        else e.platform.sleepMs(DialogPollMs);
    }
}

}  // namespace

void runDialog(Engine& e, DialogModel& model) {
    logAction(e, "dialog " + model.title());
    DialogModel* previous = e.OpenDialog;
    e.OpenDialog = &model;
    // The dialog owns the engine as a modal window would, whatever opened it.
    const bool busy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    if (!e.platform.runModalDialog(model)) runFromEvents(e, model);
    e.loop.BusyEffect = busy;
    e.OpenDialog = previous;
}

std::string openDialogTitle(const Engine& e) { return e.OpenDialog ? e.OpenDialog->title() : std::string(); }

void deliverDialogLine(Engine& e, std::string_view line) {
    if (line.rfind("menu ", 0) == 0) return menuCommand(e, std::string(line.substr(5)));
    if (line.rfind("settings ", 0) == 0) line.remove_prefix(9);
    if (e.OpenDialog) performDialogAction(*e.OpenDialog, line);
}

bool dialogTakesInput(Engine& e, const InputEvent& event) {
    if (!e.OpenDialog) return false;
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::KeyDown: performDialogKey(*e.OpenDialog, event.key); return true;
    case Kind::KeyUp:
    case Kind::KeyChar:
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::Wheel: return true;
    default: return false;
    }
}

}  // namespace orv
