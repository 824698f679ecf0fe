// The settings dialog's controls, page by page, with where each value comes from and
// what a change sets in the engine.
#pragma once

#include <vector>

#include "platform/DialogModel.h"

namespace orv {

struct Engine;

struct SettingsControlSpec {
    int page = 0;
    DialogControl::Kind kind = DialogControl::Kind::Label;
    const char* name = "";
    const char* caption = "";
    std::vector<const char*> options;
    int minimum = 0;
    int maximum = 1;
    bool visible = true;
    bool sameLine = false;
    // The value in effect, the default when the store has none; null for controls
    // without a value.
    int (*current)(const Engine&) = nullptr;
    // Sets the engine's copy of a changed value; null when the value is only stored.
    void (*apply)(Engine&, int) = nullptr;
    bool stored = true;     // the master volume lives in the audio output only
    bool negated = false;   // the tint sliders: the stored value is minus the position
    bool volume = false;    // the channels' volumes are set again after a change
    bool textLook = false;  // the message window and the fonts are rebuilt at closing
};

const std::vector<SettingsControlSpec>& settingsControls();
const SettingsControlSpec* findSettingsControl(const char* name, size_t length);

extern const char* const SettingsPageCaptions[5];

}  // namespace orv
