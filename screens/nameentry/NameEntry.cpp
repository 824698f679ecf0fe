#include "screens/nameentry/NameEntry.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "engine/ModalDialog.h"
#include "screens/Screens.h"
#include "platform/TextCodec.h"

namespace orv {
namespace {

using Kind = DialogControl::Kind;

constexpr size_t NameBytes = 8;
// What a field takes: room for more than a name may hold, so that a name too long is
// seen and refused rather than cut without a word.
constexpr int FieldTypingBytes = 16;
constexpr size_t FieldLimitBytes = 64;

bool leadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool trailByte(uint8_t c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

}  // namespace

bool acceptableName(std::string_view sjis) {
    if (sjis.empty() || sjis.size() > NameBytes || sjis.size() % 2 != 0) return false;
    for (size_t i = 0; i < sjis.size(); i += 2)
        if (!leadByte(uint8_t(sjis[i])) || !trailByte(uint8_t(sjis[i + 1]))) return false;
    return true;
}

int renamedRegister(std::string_view first, std::string_view second) {
    return first == DefaultPlayerName && second == DefaultPlayerName2 ? 0 : 1;
}

NameEntryDialog::NameEntryDialog(Engine& e)
    : e_(e), first_(sjisToUtf8(e.script.StringVar[0])), second_(sjisToUtf8(e.script.StringVar[1])) {}

std::vector<DialogPage> NameEntryDialog::pages() const {
    DialogPage page;
    page.controls.push_back(dialogControl(Kind::Label, "StaticText1", "主人公の名前を入力してください。"));
    page.controls.push_back(dialogControl(Kind::Label, "StaticText2", "（全角４文字以内）"));
    page.controls.push_back(dialogControl(Kind::Label, "Label1", "名前"));
    DialogControl first = dialogControl(Kind::TextEdit, "Edit1");
    first.text = first_;
    first.maximum = FieldTypingBytes;
    first.sameLine = true;
    page.controls.push_back(std::move(first));
    // The second name keeps its field for the names' pair, but the player never sees it.
    DialogControl secondLabel = dialogControl(Kind::Label, "Label2", "名");
    secondLabel.visible = false;
    page.controls.push_back(std::move(secondLabel));
    DialogControl second = dialogControl(Kind::TextEdit, "Edit2");
    second.text = second_;
    second.maximum = FieldTypingBytes;
    second.visible = false;
    second.sameLine = true;
    page.controls.push_back(std::move(second));
    page.controls.push_back(dialogControl(Kind::Button, "Button1", "ＯＫ"));
    DialogControl defaults = dialogControl(Kind::Button, "Button2", "デフォルト");
    defaults.sameLine = true;
    page.controls.push_back(std::move(defaults));
    return {std::move(page)};
}

void NameEntryDialog::change(std::string_view name, std::string_view value) {
    const std::string kept(value.substr(0, FieldLimitBytes));
    if (name == "Edit1") first_ = kept;
    else if (name == "Edit2") second_ = kept;
}

void NameEntryDialog::press(std::string_view name) {
    if (name == "Button1") accept();
    else if (name == "Button2") {
        first_ = sjisToUtf8(DefaultPlayerName);
        second_ = sjisToUtf8(DefaultPlayerName2);
    }
}

void NameEntryDialog::idle() { runDueTimerTick(e_); }

// Both names are checked before either is stored, so a refusal leaves the story's names
// as they were. The second field is hidden: the player could not mend it, so a second
// name that fails goes back to its default rather than holding the dialog open.
void NameEntryDialog::accept() {
    bool converted = true;
    const std::string first = utf8ToSjis(first_, &converted);
    if (!converted || !acceptableName(first)) {
        first_ = sjisToUtf8(e_.script.StringVar[0]);
        return;
    }
    converted = true;
    std::string second = utf8ToSjis(second_, &converted);
    if (!converted || !acceptableName(second)) {
        second = DefaultPlayerName2;
        second_ = sjisToUtf8(second);
    }
    e_.script.StringVar[0] = e_.settings.PlayerName = first;
    e_.script.StringVar[1] = e_.settings.PlayerName2 = second;
    e_.store.writeText(SettingsKey, SettingsSection, "PlayerName", first_);
    e_.store.writeText(SettingsKey, SettingsSection, "PlayerName2", second_);
    close();
}

void commandSetname(Engine& e) {
    const bool busy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    cancelSkipOnChoice(e, false);
    NameEntryDialog dialog(e);
    runDialog(e, dialog);
    e.vars.S[6] = renamedRegister(e.script.StringVar[0], e.script.StringVar[1]);
    e.loop.BusyEffect = busy;
}

}  // namespace orv
