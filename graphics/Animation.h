// Animations from the animation archives, window shakes, the masked objects, the rolling
// credits and the pan across a large picture: the effects that move by themselves
// besides transitions. Each command takes its argument text (Shift-JIS, NUL-terminated).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/AnimationEntry.h"
#include "graphics/Image.h"

namespace orv {

struct Engine;

void commandAnim(Engine& engine, const char* argument, bool quick);
void commandShake(Engine& engine, const char* argument);
void commandObj(Engine& engine, const char* argument);
// Start-up: the 32 object entries start empty, with no backdrop.
void initialiseObjectControl(Engine& engine);
void commandSroll(Engine& engine);
void commandScroll(Engine& engine, const char* argument);
void commandEffect(Engine& engine, const char* argument);
void commandEfxanim(Engine& engine, const char* argument);

// The quick form's enlargement: `frame` (at least 2x2) into `enlarged`, twice as wide
// and high, new pixels the mean of their neighbours. `enlarged` must have that size.
void enlargeFrame(const Image& frame, Image& enlarged);

// The frame loop's step after drawing frame `pos`, `lateMs` after it was due: the next
// frame to draw, how many were skipped, and how long to sleep first. A frame later than
// one period skips as many periods as it lost and keeps to the period's boundaries.
struct FrameStep {
    int nextPos = 0;
    int skipped = 0;
    uint32_t sleepMs = 0;
};
FrameStep nextFrameStep(int pos, int64_t lateMs, int64_t periodMs);
// At a hold frame reached after `skipped` frames were skipped: the frame to draw so that
// the screen shows the animation's state, or -1 for none.
int catchUpFrame(const std::vector<AnimationFrame>& frames, int pos, int skipped);

}  // namespace orv
