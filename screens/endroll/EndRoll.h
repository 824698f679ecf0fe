// The end roll of `roll`: a roll script of pictures that fade in, text blocks that fade
// in and out inside a text area, music, and waits against a running time base. Entered
// from the script; the command runs the whole roll and returns to the script mode when
// the roll script has been read to its end or the window has closed.
//
// The credit roll of `special 5` (the "endroll" definition) lives in CreditRoll.cpp; it
// is the graphics' hook runCreditRoll (graphics/WindowLayerHooks.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orv {

struct Engine;

// Plays the roll script `name` (Shift-JIS); a missing script does nothing.
void runEndRoll(Engine& engine, std::string_view name, bool skippable);
// Plays a roll script already decoded (its lines each ended by a 0 byte).
void playEndRoll(Engine& engine, std::span<const uint8_t> script, bool skippable);

// The close handling's signals: 1 abort, 2 pause, 3 resume, 0 abort when skippable.
enum class EndRollSignal { AbortIfSkippable = 0, Abort = 1, Pause = 2, Resume = 3 };
void endRollSignal(Engine& engine, EndRollSignal kind);

}  // namespace orv
