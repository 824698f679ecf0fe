// What the training screen, its panels and the status overlay keep between events.
#pragma once

#include <cstdint>

#include "graphics/Image.h"

namespace orv {

// The hovered item of the training screen: options are 1..15, the confirm button 20.
constexpr int32_t HoverUnknown = -1;  // before the first mouse move
constexpr int32_t HoverNone = 0;
constexpr int32_t HoverConfirm = 20;

struct TrainingPictures {
    // Loaded at start-up.
    Image digits;       // "sys_stanam"
    Image day;          // "sys_day"
    Image dayNames;     // "sys_daynam"
    Image statusButton; // "sys_daybot"
    Image panelA;       // "sys_para0"
    Image panelB;       // "sys_para1"
    Image panelExtra4;  // "sys_para4" (loaded with the rest; no screen draws it)
    Image panelExtra6;  // "sys_para6"
    Image bars;         // "sys_pbar"
    Image smallBars;    // "sys_pbar2"
    Image nameMarks;    // "sys_pnam"
    Image status;       // "sys_status"
    Image battleDigits; // "btl_num"
    // Loaded on the first training screen and kept.
    bool screenLoaded = false;
    Image characters;   // "sys_t_chara"
    Image options;      // "sys_t_menu"
    Image confirm;      // "sys_t_ok0"
};

struct TrainingState {
    TrainingPictures pictures;
    int32_t hovered = HoverUnknown;
    bool statusButtonLit = false;  // the quick-button bar's hover test lit the status button
    // The scene the training screen opened over, shown again when it is confirmed. Kept
    // apart from the shared previous-screen image, which transitions and choices reuse
    // while the screen is up.
    Image sceneBefore;
    // The scratch images: the day panel, both parameter panels with their copies for
    // the flash, and the status overlay.
    Image dayPanel;
    Image parameterA;
    Image parameterB;
    Image oldParameterA;
    Image oldParameterB;
    Image statusImage;
};

}  // namespace orv
