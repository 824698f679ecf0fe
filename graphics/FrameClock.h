// The frame clock of timed effects and the deadline wait. Both wait on the platform's
// clocks while letting pending events through, so they run in real time on a window and
// at once on the headless virtual clock.
#pragma once

#include <cstdint>

namespace orv {

struct Engine;

struct FrameClock {
    uint32_t startMs = 0;     // multimedia counter when the clock was started
    uint32_t framesDone = 0;  // whole periods already handed out
};

// Starts counting frames from now.
void startFrameClock(Engine& engine);
// Waits for the next whole period of `periodMs` since the clock started and returns how
// many periods have elapsed since the previous call (late frames are skipped, not
// stretched; never returns before a period has passed).
uint32_t waitFrame(Engine& engine, uint32_t periodMs);
// Waits until the tick counter reaches `deadline`, letting pending events run.
void waitUntil(Engine& engine, uint32_t deadlineMs);

}  // namespace orv
