// The message window's picture: loading and tinting it, composing it over the scene's
// bottom strip (cached while the scene stays the same) and putting it on the screen.
#pragma once

#include <cstdint>

namespace orv {

struct Engine;

// The window state as the program starts: the window picture built with the tint
// settings, the click-icon sheet loaded, the icon erased. Call once the settings are
// read and the archives are open.
void initialiseMessageWindow(Engine& engine);
// Loads "sys_tw" and its tint mask "sys_tw1" and tints the window with TXBG_R/G/B at
// opacity TXBG_A. A missing picture leaves its image as it was. The caller clears
// WindowBackingValid and composes the window image again.
void buildWindowPicture(Engine& engine);
// Brings WindowImage up to date with the scene: from the cache while WindowBackingValid
// is set, else blended afresh from the scene's rows 450..593 (window mode only).
void composeWindowImage(Engine& engine);
// Copies WindowImage into the screen buffer at (0, 450); with `show`, also onto the
// visible area.
void putWindowImage(Engine& engine, bool show);

// out = (a × (255 − m) + b × m) >> 8 for `count` bytes: whole groups through the masked
// row blend, the bytes after the last whole group one by one.
void maskBlendBytes(const uint8_t* a, const uint8_t* b, int count, const uint8_t* mask, uint8_t* out);

}  // namespace orv
