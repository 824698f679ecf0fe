// The message window's pictures and the click-wait icon: the window's look with its
// per-byte mask, the player's tint, the window composed over the scene's bottom strip
// and its cached copy, and the animated icon that asks for a click.
#pragma once

#include <cstdint>

#include "graphics/Image.h"

namespace orv {

struct Engine;

// The window's strip of the picture area.
constexpr int WindowTop = 450;
constexpr int WindowHeight = 144;
// The click-icon sheet: eight frames side by side, each frame's mask below it.
constexpr int ClickIconWidth = 16;
constexpr int ClickIconHeight = 30;
constexpr int ClickIconFrames = 8;

struct WindowState {
    // Rows 0..143 the window's look, rows 144..287 its mask (255 opaque), tinted by
    // buildWindowPicture. Empty while "sys_tw" is missing: the scene then shows through.
    Image WindowPicture;
    // White where the window takes the player's tint colour and opacity ("sys_tw1").
    Image TintMask;
    // The window over the current scene's bottom strip.
    Image WindowImage{PictureWidth, WindowHeight};
    // A copy of WindowImage, valid while the scene's WindowBackingValid is set.
    Image WindowImageCache{PictureWidth, WindowHeight};

    Image ClickIconSheet;  // "sys_clickw", 128x60; empty when missing
    Image ClickIcon{ClickIconWidth, ClickIconHeight};
    int ClickIconX = 720;  // where the icon was last drawn, for the erase
    int ClickIconY = 560;
    bool IconErased = true;
    uint32_t ClickIconCounter = 0;  // timer ticks the icon has animated
};

// The message window's state of this engine.
WindowState& windowState(Engine& engine);

}  // namespace orv
