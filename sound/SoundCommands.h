// The sound commands of the script language, the music requests and the sound upkeep
// the engine's start-up, timer and shutdown call. The channel operations other
// subsystems use (PlaySound, StopVoice, ApplyVolumes...) are in sound/Channels.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "sound/Channels.h"
#include "sound/MusicStream.h"

namespace orv {

struct Engine;

// "music N": SetMusic with the signed decimal argument. The timer retries a deferred
// start through this command once its countdown has run out; that call starts the
// waiting track, although S005 already names it.
void commandMusic(Engine& engine, const char* argument);
// "voice NAME": the take without the default name when the hero was renamed, the page's
// voice list, LastVoiceName and the backlog's voice line; plays unless skipping.
void commandVoice(Engine& engine, const char* argument);
// "se NAME" and "seloop NAME": the "SEH" category switches, and for seloop the level of
// category 4; where the effect plays follows from the archive holding it.
void commandSe(Engine& engine, const char* argument);
void commandSeloop(Engine& engine, const char* argument);
void commandSeoff(Engine& engine);
// "wait_v_end": the script waits for the playing voice to end (only when the machine has
// a sound device; without one the command only ends the pass).
void commandWaitVoiceEnd(Engine& engine);
// The [voice name tag: plays the voice (nothing while skipping).
void playVoiceTag(Engine& engine, std::string_view name);
// Plays `LastVoiceName` again (nothing while skipping).
void replayLastVoice(Engine& engine);

// The music request: positive starts track "M%02d" (S003 and S005 follow it), 0 stops
// the music, negative fades it out by that many hundredths of a decibel a tick. The
// same number as the one playing does not restart it; with music off nothing plays.
void SetMusic(Engine& engine, int32_t number);
// Starts track `number` now, or, while the window is inactive, from the timer a few ticks
// after it is active again.
void startMusic(Engine& engine, int32_t number);
// After the music switch changed: the requested music stops and starts again if music is
// now on.
void applyMusicSwitch(Engine& engine);

// Timer upkeep: stream refills and fades.
void soundTick(Engine& engine);
// Opens the platform's audio output once, at start-up; without one the game is silent.
void createSoundOutput(Engine& engine);
void shutdownSound(Engine& engine);

}  // namespace orv
