// The screen transitions: the picture area changes from the previous screen to the
// screen buffer by one of 25 kinds.
#pragma once

namespace orv {

struct Engine;

// Presents the screen buffer with transition `number` (negative: a cut).
void runTransition(Engine& engine, int number);
// Cross-fades the picture area from the previous screen to the screen buffer.
void crossfade(Engine& engine, int speed);

}  // namespace orv
