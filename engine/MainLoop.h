// The main loop: one idle pass at a time, the 55 ms timer, and the paint handler.
#pragma once

namespace orv {

struct Engine;

constexpr int TimerPeriodMs = 55;

// One main-loop pass, paced to at least 30 ms (15 + 5 x auto speed in auto mode).
void AppIdle(Engine& engine);
// One tick of the 55 ms timer: waits, the click icon and auto-advance.
void Timer1Timer(Engine& engine);
// Repaints the picture area from the layer the mode selects.
void PBPaint(Engine& engine);
// Delivers the pending input events and a due timer tick; used by the loop and by every
// effect that waits.
void processPendingEvents(Engine& engine);
// Fires the 55 ms timer when it is due; processPendingEvents does this, and so does a
// modal window of a port that runs a loop of its own, so that the music goes on.
void runDueTimerTick(Engine& engine);
// One turn of the loop: pending events and timer, then one pass.
void runPass(Engine& engine);
// Runs passes until the main window has closed.
void runMainLoop(Engine& engine);

// Resets the typing state when the running script changes.
void scriptChangeReset(Engine& engine);
// Sets the auto-advance countdown for the page just finished.
void computeAutoWait(Engine& engine);

}  // namespace orv
