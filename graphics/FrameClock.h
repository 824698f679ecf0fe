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
    // End of the last period handed out, on the multimedia counter: the next frame is due
    // one period after it.
    uint32_t boundaryMs = 0;

    // What the drawing of frames costs, between the end of one wait and the start of the
    // next (the present included), on the platform's microsecond counter; kept for the
    // state dump's worst frame of each transition.
    uint64_t frameStartUs = 0;
    uint32_t frameStartTickMs = 0;
    uint32_t lastPeriodMs = 0;
    uint64_t worstWorkUs = 0;   // the frame with the largest share of its period
    uint32_t worstPeriodMs = 0;
};

// Starts measuring a frame's drawing now.
void beginFrameWork(Engine& engine);
// Ends the frame begun last, drawn for a period of `periodMs`, and keeps it when it took
// the largest share of its period so far.
void endFrameWork(Engine& engine, uint32_t periodMs);

// Starts counting frames from now.
void startFrameClock(Engine& engine);
// Lets pending events run, then waits for the end of the next whole period after the last
// one handed out and returns how many periods that moved the clock (1 on time; more when
// the caller was late, so late frames are skipped, not stretched). Never returns before
// the period it hands out has ended, even if the clock reads earlier than expected. A
// period of 0 counts as 1 ms.
uint32_t waitFrame(Engine& engine, uint32_t periodMs);
// Sleeps `ms` after a frame that takes its own time first (its period is its drawing
// and the sleep together), then lets pending events run.
void sleepAfterFrame(Engine& engine, uint32_t ms);
// Sleeps until the tick counter reaches `deadlineMs` (not at all when it has passed),
// then lets pending events run.
void waitUntil(Engine& engine, uint32_t deadlineMs);

}  // namespace orv
