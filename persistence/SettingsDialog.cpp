/*
 * Keeps the values shown in the settings dialog and carries changes to the store and the engine as
 * each control's spec directs. The constructor loads the shown values, pages() combines them with
 * the control table into a new description on each call, and change() brings edited text back
 * under the control's name. Negated sliders show minus the engine's number, so the sign is turned
 * on loading and again on a change. A changed text look is only flagged here; runSettingsDialog
 * reads the flag after closing.
 */
#include "persistence/SettingsDialog.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/Engine.h"
#include "persistence/SettingsDialogControls.h"
#include "platform/FontCatalog.h"
#include "platform/TextCodec.h"
#include "sound/Channels.h"

namespace orv {

namespace {

// The whole text must be one decimal number: "-120" passes, while "12a", a leading space or plus
// sign, empty text and a number too large for int all fail.
bool parseNumber(std::string_view text, int& number) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

const SettingsControlSpec* find(std::string_view name) { return findSettingsControl(name.data(), name.size()); }

// Start-up holds a hand-edited switch as on or off and brings a level, a size or a tint
// into its range; the control shows the value as the engine holds it, so that it shows
// the value in effect. A radio group keeps the stored number, as the engine does.
int shownValue(const SettingsControlSpec& c, int stored) {
    switch (c.kind) {
    case DialogControl::Kind::CheckBox: return stored != 0 ? 1 : 0;
    case DialogControl::Kind::Slider:
    case DialogControl::Kind::VerticalSlider:
    case DialogControl::Kind::SpinBox: return std::clamp(stored, c.minimum, c.maximum);
    default: return stored;
    }
}

}  // namespace

std::vector<std::string> selectableFonts(const std::vector<std::string>& families) {
    std::vector<std::string> chosen;
    for (const std::string& family : families) {
        // The empty check must come first, as front() on an empty string is undefined.
        if (family.empty() || family.front() == '@') continue;
        // Where char is signed, a byte such as 0x82 is negative and would never reach 0x80 without
        // the cast.
        bool nonAscii = std::any_of(family.begin(), family.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (nonAscii) chosen.push_back(family);
    }
    return chosen;
}

SettingsDialog::SettingsDialog(Engine& e, int page) : e_(e), page_(std::clamp(page, 0, PageCount - 1)) {
    for (const SettingsControlSpec& c : settingsControls()) {
        if (!c.current) continue;
        int inEffect = c.current(e);
        // The value in effect is only the fallback, so a choice stored but not yet applied still
        // shows.
        int stored = c.stored ? e.store.readInt(SettingsKey, SettingsSection, c.name, inEffect) : inEffect;
        values_[c.name] = shownValue(c, c.negated ? -stored : stored);
    }
    fontName_ = e.store.readText(SettingsKey, SettingsSection, "FontName", sjisToUtf8(e.settings.FontName));
    fonts_ = selectableFonts(listFontFamilies());
    // Filling the controls is not a change: only what the player does from here on is.
    textLookChanged_ = false;
}

std::vector<DialogPage> SettingsDialog::pages() const {
    std::vector<DialogPage> pages(PageCount);
    for (int i = 0; i < PageCount; ++i) pages[i].caption = SettingsPageCaptions[i];
    for (const SettingsControlSpec& c : settingsControls()) {
        DialogControl control;
        control.kind = c.kind;
        control.name = c.name;
        control.caption = c.caption;
        control.options.assign(c.options.begin(), c.options.end());
        control.minimum = c.minimum;
        control.maximum = c.maximum;
        control.visible = c.visible;
        control.sameLine = c.sameLine;
        if (c.current) control.value = value(c.name);
        if (c.kind == DialogControl::Kind::Combo) {
            control.text = fontName_;
            control.options = fonts_;
        }
        // Minus a position of -255 to 0 fits a byte, with red lowest: positions -16, -32 and -48
        // give 0x302010.
        if (c.kind == DialogControl::Kind::ColourSample)
            control.colour = uint32_t(-value("TXBG_R")) | uint32_t(-value("TXBG_G")) << 8 | uint32_t(-value("TXBG_B")) << 16;
        pages[c.page].controls.push_back(std::move(control));
    }
    return pages;
}

void SettingsDialog::showPage(int index) {
    if (index >= 0 && index < PageCount) page_ = index;
}

int SettingsDialog::value(std::string_view name) const {
    auto found = values_.find(name);
    return found == values_.end() ? 0 : found->second;
}

void SettingsDialog::change(std::string_view name, std::string_view text) {
    if (name == "FontName") return changeFont(text);
    int number = 0;
    if (parseNumber(text, number)) changeNumber(name, number);
}

// Clamping first keeps the shown, stored and engine values in step: -300 for TXBG_A shows as -255
// and is written as 255. The apply call precedes ApplyVolumes so that the new level is already set
// when the volumes are applied.
void SettingsDialog::changeNumber(std::string_view name, int number) {
    const SettingsControlSpec* c = find(name);
    if (!c || !c->current) return;
    int shown = std::clamp(number, c->minimum, c->maximum);
    values_[c->name] = shown;
    int setting = c->negated ? -shown : shown;
    if (c->stored) e_.store.writeInt(SettingsKey, SettingsSection, c->name, setting);
    if (c->apply) c->apply(e_, setting);
    if (c->volume) ApplyVolumes(e_);
    if (c->textLook) textLookChanged_ = true;
}

// The store keeps the name in UTF-8, as the constructor reads it back, while the engine's copy is
// Shift-JIS. An empty name changes nothing.
void SettingsDialog::changeFont(std::string_view nameUtf8) {
    if (nameUtf8.empty()) return;
    fontName_ = std::string(nameUtf8);
    e_.store.writeText(SettingsKey, SettingsSection, "FontName", fontName_);
    e_.settings.FontName = utf8ToSjis(fontName_);
    textLookChanged_ = true;
}

// These are slider positions, not settings: -120 reaches the store and the engine as 120.
void SettingsDialog::restoreDefaultTint() {
    changeNumber("TXBG_R", 0);
    changeNumber("TXBG_G", 0);
    changeNumber("TXBG_B", 0);
    changeNumber("TXBG_A", -120);
}

void SettingsDialog::press(std::string_view name) {
    if (name == "Voice") PlaySound(e_, "SAMPLECV");
    else if (name == "Default") restoreDefaultTint();
    else if (name == "Close") close();
}

}  // namespace orv
