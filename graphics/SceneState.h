// The state of the scene: the pictures that make it, the character slots and cache, and
// the flags that decide how it is presented.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/Image.h"

namespace orv {

constexpr int CharacterCacheSize = 5;
constexpr int CharacterSlotCount = 5;
// Character pictures are made for a 200-pixel-wide column of the picture area.
constexpr int CharacterWidth = 200;

// Sizes of the saved scene fields, NUL included: longer names are cut to size - 1.
constexpr int BackgroundNameSize = 30;
constexpr int SpriteSpecSize = 60;
constexpr int OverlayNameSize = 30;

struct CharacterCacheEntry {
    std::string name;  // upper case; empty while the entry holds nothing
    Image picture{CharacterWidth, PictureHeight};
    // Grey: 255 where the character covers the scene, 0 where the scene shows through.
    Image mask{CharacterWidth, PictureHeight};
};

struct CharacterSlot {
    std::string name;    // empty when the slot shows nothing
    int cacheIndex = 0;  // the cache entry holding the slot's picture
};

// What the main window shows around the picture area (the screen-mode setting).
enum class WindowFormValue { Normal, Borderless, FullScreen };

struct SceneState {
    // The picture of `ovr`: picture in the left half, mask in the right half when drawn
    // masked; resized by every load.
    Image OverlayPicture{PictureWidth, PictureHeight};
    // Never drawn into: the blend partner that darkens the scene.
    Image BlackLayer{PictureWidth, PictureHeight};
    // Interface pieces for `ptset` and the click map; no fixed size.
    Image PartsSheet;

    std::array<CharacterCacheEntry, CharacterCacheSize> CharacterCache;
    int CacheNext = 0;  // the entry the next new picture replaces (round robin)
    std::array<CharacterSlot, CharacterSlotCount> CharacterSlots;
    int SlotCount = 0;  // the layout in use; only 1..4 draw characters

    // Saved with a game and read back by restoreScene.
    std::string CurrentBackgroundName;
    std::string CurrentSpriteSpec;
    std::string CurrentOverlayName;

    bool BackgroundChanged = false;
    // The message-window backing matches the current scene; every picture command
    // clears it so that the window rebuilds its backing from the new scene.
    bool WindowBackingValid = false;
    // Character changes over all play-throughs, kept with the global progress.
    int32_t SpriteChangeCount = 0;

    // The text-mode backdrop level (setting TXBG_A, 0..255).
    int32_t TextBackdropLevel = 120;

    // The display was switched to full screen (the full-screen flag).
    bool FullScreenFlag = false;
    WindowFormValue WindowForm = WindowFormValue::Normal;
    int SavedWindowLeft = 0;  // where the window stood before it changed form
    int SavedWindowTop = 0;
};

}  // namespace orv
