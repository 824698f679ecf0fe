// runTransition and crossfade, the table of kinds, and the helpers the kinds share.
#include "graphics/Transitions.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/TransitionKinds.h"

namespace orv::transitions {

// --- Shared helpers ------------------------------------------------------------------

void showWhole(Engine& engine, const Image& image) {
    engine.platform.copyToPictureArea(image.view(), {0, 0, image.width(), image.height()}, 0, 0);
}

void showArea(Engine& engine, const Image& image, Rect area) {
    engine.platform.copyToPictureArea(image.view(), area, area.x, area.y);
}

void showAreaAt(Engine& engine, const Image& image, Rect area, int destX, int destY) {
    engine.platform.copyToPictureArea(image.view(), area, destX, destY);
}

void refreshPicture(Engine& engine) { engine.platform.refresh(); }

bool stoppedQuietly(Engine& engine) {
    if (engine.loop.InterruptRequest == 0) return false;
    showWhole(engine, engine.ScreenBuffer);
    refreshPicture(engine);
    return true;
}

bool cutShort(Engine& engine) {
    if (!stoppedQuietly(engine)) return false;
    engine.vars.S[19] = 1;
    return true;
}

int framesElapsed(Engine& engine, uint32_t periodMs) {
    constexpr uint32_t Bound = 1u << 16;
    return static_cast<int>(std::min(waitFrame(engine, periodMs), Bound));
}

uint32_t deadlineAfter(Engine& engine, uint32_t ms) { return engine.platform.tickMs() + ms; }

}  // namespace orv::transitions

namespace orv {

// --- The table of kinds, crossfade and runTransition ---------------------------------

using namespace transitions;

namespace {

struct CrossfadePreset {
    int levelStep;
    uint32_t periodMs;
};

CrossfadePreset crossfadePreset(int speed) {
    switch (speed) {
    case 1: return {24, 40};
    case 2: return {12, 40};
    case 3: return {5, 50};
    case 4: return {2, 50};
    default: return {12, 40};
    }
}

void cut(Engine& engine) {
    showWhole(engine, engine.ScreenBuffer);
    refreshPicture(engine);
}

void crossfadeSpeed5(Engine& engine) { crossfade(engine, 5); }
void crossfadeSpeed4(Engine& engine) { crossfade(engine, 4); }

using TransitionKind = void (*)(Engine&);

// Indexed by the transition number.
constexpr std::array<TransitionKind, 25> Kinds = {
    cut,            verticalBlinds,   horizontalBlinds,  staggeredWipe,     growingCircle,     //  0.. 4
    randomTiles,    quickCrossfade,   interlacedRows,    interlacedColumns, crossfadeSpeed5,   //  5.. 9
    growingSquares64, growingSquares32, softEdgedWipe,   crossfadeSpeed4,   randomRowPieces,   // 10..14
    colourCreep,    slantedStrips,    ditheredCrossfade, closingDoors,      pushRight,         // 15..19
    mosaicOutAndIn, zoomCrossfade,    slideLeft,         slideRight,        rotatingStar,      // 20..24
};

bool isPictureSized(const Image& image) {
    return image.width() == PictureWidth && image.height() == PictureHeight;
}

// The kinds address rows and columns of the 800x600 picture area directly; should one of
// their images ever have another size, a cut (which clips) is the only safe presentation.
bool picturesFit(const Engine& engine) {
    return isPictureSized(engine.PreviousScreen) && isPictureSized(engine.ScreenBuffer) &&
           isPictureSized(engine.WorkBuffer);
}

}  // namespace

void crossfade(Engine& engine, int speed) {
    const CrossfadePreset preset = crossfadePreset(speed);
    LoopState& loop = engine.loop;
    startFrameClock(engine);
    loop.BusyEffect = true;
    loop.EffectInterruptible = true;
    loop.InterruptRequest = 0;
    int level = 0;
    do {
        blendImages(engine.ScreenBuffer, engine.PreviousScreen, level, engine.WorkBuffer);
        showWhole(engine, engine.WorkBuffer);
        refreshPicture(engine);
        if (loop.InterruptRequest != 0) break;
        level += preset.levelStep * framesElapsed(engine, preset.periodMs);
    } while (level <= 256);
    loop.BusyEffect = false;
    loop.EffectInterruptible = false;
    showWhole(engine, engine.ScreenBuffer);
    refreshPicture(engine);
}

void runTransition(Engine& engine, int number) {
    logAction(engine, "transition " + std::to_string(number));
    LoopState& loop = engine.loop;
    loop.BusyEffect = true;
    loop.EffectInterruptible = true;
    loop.InterruptRequest = 0;
    engine.vars.S[19] = 0;
    int kind = std::max(number, 0);
    if (engine.settings.GMode || loop.Skipping) kind = 0;
    uint32_t startMs = engine.platform.tickMs();
    FrameClock& clock = engine.frameClock;
    clock.worstWorkUs = 0, clock.worstPeriodMs = 0, clock.lastPeriodMs = 0;
    beginFrameWork(engine);
    // Numbers past the table show nothing: the old picture stays until the next paint.
    if (kind < static_cast<int>(Kinds.size())) {
        if (!picturesFit(engine)) kind = 0;
        Kinds[static_cast<size_t>(kind)](engine);
    }
    // The last picture is a frame too; a cut is nothing else and shows within one pass
    // of the main loop.
    constexpr uint32_t MainLoopPassMs = 30;
    endFrameWork(engine, clock.lastPeriodMs != 0 ? clock.lastPeriodMs : MainLoopPassMs);
    engine.transitionTimes.push_back({number, engine.platform.tickMs() - startMs});
    engine.transitionWorstFrames.push_back({number, clock.worstWorkUs, clock.worstPeriodMs});
    if (engine.vars.S[150] != 0) engine.PreviousScreen = engine.ScreenBuffer;
    loop.BusyEffect = false;
    loop.EffectInterruptible = false;
}

}  // namespace orv
