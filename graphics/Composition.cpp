// Index of this file:
//   - start-up
//   - composing the scene: characters by layout, the overlay
//   - the scene filter
//   - the screen and its window layers
//   - presentation and restoring after a load
//   - sepia flash and the fade from the previous screen
#include "graphics/Composition.h"

#include <algorithm>
#include <span>
#include <utility>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/FrameClock.h"
#include "graphics/Transitions.h"
#include "graphics/WindowLayerHooks.h"

namespace orv {

namespace {

void copyWhole(Image& target, const Image& source) {
    target.copyFrom(source, {0, 0, source.width(), source.height()}, 0, 0);
}

}  // namespace

// --- Start-up -----------------------------------------------------------------------------

void initialiseScene(Engine& e) {
    SceneState& s = e.scene;
    for (CharacterCacheEntry& entry : s.CharacterCache) {
        entry.name.clear();
        entry.picture.resize(CharacterWidth, PictureHeight);
        entry.mask.resize(CharacterWidth, PictureHeight);
    }
    for (CharacterSlot& slot : s.CharacterSlots) slot = {};
    s.CacheNext = 0;
    s.SlotCount = 0;
    s.CurrentBackgroundName.clear();
    s.CurrentSpriteSpec.clear();
    s.CurrentOverlayName.clear();
    s.BackgroundChanged = false;
    s.WindowBackingValid = false;
    s.TextBackdropLevel = e.settings.TxbgA;

    // S020 at 250 keeps an overlay from being drawn until a script places it.
    static constexpr std::pair<int, int32_t> startValues[] = {
        {9, 0},    {11, 0},   {13, 0},   {15, 0},   {20, 250}, {21, 550}, {22, 0},   {23, 0},
        {24, 0},   {35, 0},   {80, 400}, {81, 250}, {82, 550}, {83, 200}, {84, 400}, {85, 600},
        {86, 100}, {87, 300}, {88, 500}, {89, 700}, {150, 0},
    };
    for (auto [index, value] : startValues) e.vars.S[index] = value;

    showImage(e, s.BlackLayer);
}

// --- Composing the scene ------------------------------------------------------------------

namespace {

struct Placement {
    int slot;
    int centreRegister;
};

void drawCharacter(Engine& e, const Placement& placement, bool drawEmpty) {
    const CharacterSlot& slot = e.scene.CharacterSlots[placement.slot];
    if (slot.name.empty() && !drawEmpty) return;
    const CharacterCacheEntry& entry = e.scene.CharacterCache[slot.cacheIndex];
    int x = e.vars.S[placement.centreRegister] - entry.picture.width() / 2;
    drawSprite(e.SceneBuffer, entry.picture, 0, x, entry.mask);
}

void drawCharacters(Engine& e) {
    // Later placements are drawn over earlier ones: the middle character of three stands
    // in front, and a reversed order swaps which of a pair is in front.
    static constexpr Placement one[] = {{0, 80}};
    static constexpr Placement two[] = {{0, 81}, {1, 82}};
    static constexpr Placement twoReversed[] = {{1, 82}, {0, 81}};
    static constexpr Placement three[] = {{0, 83}, {2, 85}, {1, 84}};
    static constexpr Placement four[] = {{0, 86}, {1, 87}, {3, 89}, {2, 88}};
    static constexpr Placement fourReversed[] = {{3, 89}, {2, 88}, {0, 86}, {1, 87}};
    bool reversed = e.vars.S[24] != 0;
    std::span<const Placement> order;
    switch (e.scene.SlotCount) {
    case 1: order = one; break;
    case 2: order = reversed ? std::span<const Placement>(twoReversed) : two; break;
    case 3: order = three; break;
    case 4: order = reversed ? std::span<const Placement>(fourReversed) : four; break;
    default: return;
    }
    for (const Placement& placement : order) drawCharacter(e, placement, e.scene.SlotCount == 1);
}

// Each byte becomes (overlay × level + scene × (256 − level)) >> 8 where the overlay
// lies inside the scene.
void blendOverlay(Image& scene, const Image& overlay, int x, int y, int level) {
    Rect source{0, 0, overlay.width(), overlay.height()};
    if (!clipCopy(source, x, y, overlay.width(), overlay.height(), scene.width(), scene.height())) return;
    level = std::clamp(level, 0, 256);
    const int bytes = source.width * 3, groups = bytes / 8;
    for (int r = 0; r < source.height; ++r) {
        uint8_t* out = scene.row(y + r) + x * 3;
        const uint8_t* over = overlay.row(source.y + r) + source.x * 3;
        blendRowsLevel(out, over, groups, level, out);
        for (int i = groups * 8; i < bytes; ++i) out[i] = uint8_t((over[i] * level + out[i] * (256 - level)) >> 8);
    }
}

void drawOverlay(Engine& e) {
    const auto& S = e.vars.S;
    if (S[23] == 0) drawSideMasked(e.SceneBuffer, S[21], e.scene.OverlayPicture, S[22]);
    else blendOverlay(e.SceneBuffer, e.scene.OverlayPicture, S[21], S[22], S[23]);
}

}  // namespace

void composeScene(Engine& e) {
    const auto& S = e.vars.S;
    copyWhole(e.SceneBuffer, e.BackgroundBuffer);
    if (S[35] != 0 && S[20] == 0) drawOverlay(e);
    drawCharacters(e);
    if (S[35] != 0 && S[20] == 1) drawOverlay(e);
}

// --- The scene filter ---------------------------------------------------------------------

namespace {

template <typename PixelChange>
void forEachPixel(Image& image, PixelChange change) {
    uint8_t* p = image.data();
    for (size_t i = 0; i + 2 < image.byteCount(); i += 3) change(p + i);
}

void turnHalfRound(Image& image) {
    uint8_t* first = image.data();
    uint8_t* last = first + image.byteCount() - 3;
    for (; first < last; first += 3, last -= 3) std::swap_ranges(first, first + 3, last);
}

}  // namespace

void sepiaTone(Image& image) {
    forEachPixel(image, [](uint8_t* p) {
        int grey = (p[0] + p[1] + p[2]) / 3;
        p[0] = uint8_t(grey >> 2);
        p[1] = uint8_t((3 * grey) >> 2);
        p[2] = uint8_t(grey);
    });
}

void applySceneFilter(Engine& e) {
    Image& scene = e.SceneBuffer;
    switch (e.vars.S[11]) {
    case 1: {
        // Only the low 8 bits are kept: a factor above 16 makes bright bytes wrap round.
        const int64_t factor = e.vars.S[13];
        uint8_t* p = scene.data();
        for (size_t i = 0; i < scene.byteCount(); ++i) p[i] = uint8_t((p[i] * factor) >> 4);
        break;
    }
    case 2: sepiaTone(scene); break;
    case 3:
        forEachPixel(scene, [](uint8_t* p) { p[0] = p[1] = p[2] = uint8_t((p[0] + p[1] + p[2]) / 3); });
        break;
    case 4: turnHalfRound(scene); break;
    default: break;
    }
}

// --- The screen and its window layers -----------------------------------------------------

void updateScreen(Engine& e) {
    if (e.vars.S[150] != 0) {
        blendImages(e.SceneBuffer, e.scene.BlackLayer, e.scene.TextBackdropLevel, e.TextModeBuffer);
        copyWhole(e.ScreenBuffer, e.text.WindowShown ? e.TextModeBuffer : e.SceneBuffer);
    } else {
        copyWhole(e.ScreenBuffer, e.SceneBuffer);
    }
    composeMessageWindowImage(e);
    drawWindowLayer(e);
}

void drawWindowLayer(Engine& e) {
    const bool textMode = e.vars.S[150] != 0;
    if (e.text.WindowShown) {
        // In full-screen text mode the darkened scene is the window's backing.
        if (!textMode) drawMessageWindowLayer(e);
        drawQuickButtonBar(e);
        drawMessageWindowPage(e);
    }
    if (e.loop.EngineMode == ModeScript && e.vars.S[4] != 0 && !textMode) drawStatusPanel(e);
}

// --- Presentation and restoring after a load ----------------------------------------------

void presentScene(Engine& e, int transition) {
    e.loop.BusyEffect = true;
    copyWhole(e.PreviousScreen, e.ScreenBuffer);
    composeScene(e);
    applySceneFilter(e);
    const int32_t twoStage = e.vars.S[9];
    if (e.vars.S[150] != 0 && ((twoStage == 1 && e.scene.BackgroundChanged) || twoStage == 2)) {
        // The new picture shows first without the text backdrop, then the backdrop fades in.
        copyWhole(e.ScreenBuffer, e.SceneBuffer);
        runTransition(e, transition);
        e.loop.BusyEffect = true;
        copyWhole(e.PreviousScreen, e.ScreenBuffer);
        transition = 6;
        if (twoStage == 1) e.scene.BackgroundChanged = false;
    }
    updateScreen(e);
    runTransition(e, transition);
}

void restoreScene(Engine& e) {
    SceneState& s = e.scene;
    const std::string& name = s.CurrentBackgroundName;
    if (!name.empty()) {
        if (name[0] == 's' || name[0] == 'S') e.BackgroundBuffer.fillAll(solidColour(name));
        else loadFullSizePicture(e, name, e.BackgroundBuffer);
    }
    s.WindowBackingValid = false;
    setCharacters(e, std::string(s.CurrentSpriteSpec));
}

// --- Sepia flash and the fade from the previous screen ------------------------------------

void sepiaFlash(Engine& e) {
    e.loop.BusyEffect = true;
    // The fade starts from what the player sees now; after a presentation in window mode
    // the previous screen still holds the picture before it.
    copyWhole(e.PreviousScreen, e.ScreenBuffer);
    sepiaTone(e.SceneBuffer);
    copyWhole(e.ScreenBuffer, e.SceneBuffer);
    drawWindowLayer(e);
    fadeFromPrevious(e);
    e.loop.BusyEffect = false;
}

void fadeFromPrevious(Engine& e) {
    startFrameClock(e);
    for (int level = 48; level < 256;) {
        blendImages(e.ScreenBuffer, e.PreviousScreen, level, e.WorkBuffer);
        showImage(e, e.WorkBuffer);
        level += 8 * static_cast<int>(waitFrame(e, 20));
    }
    showImage(e, e.ScreenBuffer);
}

}  // namespace orv
