// The screen transitions: the visible picture area changes from what it shows (normally
// PreviousScreen) to ScreenBuffer by one of 25 kinds, inside the command that asked for
// it. Every kind runs on the platform's clocks and lets events through while it waits, so
// a click or a close request (InterruptRequest) cuts it short at its next check, with
// the new picture shown.
#pragma once

namespace orv {

struct Engine;

// Presents ScreenBuffer with transition `number` and returns when it is shown. Logs
// "transition N" with the number as given. Negative numbers, GMode and skip mode give a
// cut; numbers above 24 show nothing (the old picture stays until the next paint). S019
// becomes 1 when the transition was cut short (not for the cross-fading kinds 9, 13, 17
// and 24); in full-screen text mode (S150) PreviousScreen is reset to ScreenBuffer.
void runTransition(Engine& engine, int number);
// Cross-fades the picture area from PreviousScreen to ScreenBuffer at one of the speed
// presets (1 fastest .. 4 slowest; any other value as 2). Sets the effect gates itself,
// so it also serves outside runTransition; being cut short leaves S019 alone.
void crossfade(Engine& engine, int speed);

}  // namespace orv
