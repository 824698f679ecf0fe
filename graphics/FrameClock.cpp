#include "graphics/FrameClock.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainLoop.h"

namespace orv {
namespace {

// Time from `now` to `target` on a wrapping 32-bit counter; negative once it has passed.
int32_t millisecondsUntil(uint32_t target, uint32_t now) { return static_cast<int32_t>(target - now); }

// Sleeps until the multimedia counter reaches `target`. Asks again after every sleep, so
// a sleep that returned early cannot let the effect run ahead of its clock.
void sleepUntilMultimedia(Platform& platform, uint32_t target) {
    for (int32_t remaining; (remaining = millisecondsUntil(target, platform.multimediaMs())) > 0;)
        platform.sleepMs(static_cast<uint32_t>(remaining));
}

}  // namespace

void beginFrameWork(Engine& engine) {
    FrameClock& clock = engine.frameClock;
    clock.frameStartUs = engine.platform.preciseMicros();
    clock.frameStartTickMs = engine.platform.tickMs();
}

void endFrameWork(Engine& engine, uint32_t periodMs) {
    FrameClock& clock = engine.frameClock;
    const uint64_t work = engine.platform.preciseMicros() - clock.frameStartUs;
    periodMs = std::max<uint32_t>(periodMs, 1);
    clock.lastPeriodMs = periodMs;
    if (clock.worstPeriodMs == 0 || work * clock.worstPeriodMs > clock.worstWorkUs * periodMs) {
        clock.worstWorkUs = work;
        clock.worstPeriodMs = periodMs;
    }
}

void startFrameClock(Engine& engine) {
    FrameClock& clock = engine.frameClock;
    clock.startMs = engine.platform.multimediaMs();
    clock.boundaryMs = clock.startMs;
    clock.framesDone = 0;
    beginFrameWork(engine);
}

uint32_t waitFrame(Engine& engine, uint32_t periodMs) {
    processPendingEvents(engine);
    FrameClock& clock = engine.frameClock;
    if (periodMs == 0) periodMs = 1;
    // The elapsed time is read as signed: a counter that reads before the boundary (a
    // sleep elsewhere woke early) is simply not late yet, where an unsigned difference
    // would wrap to days and end the effect at once.
    int64_t elapsed = static_cast<int32_t>(engine.platform.multimediaMs() - clock.boundaryMs);
    uint32_t periods = elapsed < int64_t{periodMs} ? 1 : static_cast<uint32_t>(elapsed / periodMs) + 1;
    uint32_t target = clock.boundaryMs + periods * periodMs;
    endFrameWork(engine, periodMs);
    sleepUntilMultimedia(engine.platform, target);
    beginFrameWork(engine);
    clock.boundaryMs = target;
    clock.framesDone += periods;
    return periods;
}

void sleepAfterFrame(Engine& engine, uint32_t ms) {
    endFrameWork(engine, ms);
    engine.platform.sleepMs(ms);
    beginFrameWork(engine);
    processPendingEvents(engine);
}

void waitUntil(Engine& engine, uint32_t deadlineMs) {
    Platform& platform = engine.platform;
    // A step of a transition that keeps deadlines: its period runs from its start.
    endFrameWork(engine, deadlineMs - engine.frameClock.frameStartTickMs);
    for (int32_t remaining; (remaining = millisecondsUntil(deadlineMs, platform.tickMs())) > 0;)
        platform.sleepMs(static_cast<uint32_t>(remaining));
    beginFrameWork(engine);
    processPendingEvents(engine);
}

}  // namespace orv
