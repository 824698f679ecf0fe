// Playing sounds by name on the voice, effect, loop and animation channels, and the
// volume model. Every operation does nothing while the output is not available.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "sound/SoundState.h"

namespace orv {

struct Engine;

// Plays a voice or an effect by name: a voice while voices are on, else (or when no
// voice has the name) an effect while effects are on; an effect of the looping archive
// loops on the loop channel and becomes LoopEffectName. Nothing starts, and 0 is
// returned, while the window is inactive, unless the name is "SAMPLECV". Returns 1
// when no archive holds the name or its archive cannot be opened, else 0 (also when
// the entry does not decode).
int PlaySound(Engine& engine, std::string_view name);
// PlaySound unless skipping.
void PlaySoundUnlessSkipping(Engine& engine, std::string_view name);
// PlaySound with the name the engine's log shows (the script's own spelling).
int playSoundNamed(Engine& engine, std::string_view name, std::string_view logName);

// True when a voice, wave or effect archive holds the name.
bool SoundExists(Engine& engine, std::string_view name);

void StopVoice(Engine& engine);
// Empties LoopEffectName (also without sound, so that no stale name is saved) and
// stops the loop channel.
void StopLoopEffect(Engine& engine);
// Stops and releases every channel, the music stream's included.
void StopAllChannels(Engine& engine);
bool IsVoiceOrEffectPlaying(Engine& engine);
// The main loop's test of a voice playing: the voice or the effect channel plays, which
// is also what `wait_v_end` waits for.
bool IsVoicePlaying(Engine& engine);

// Output <- -9999 when muted else the master volume; voice <- Vol1; effect and loop <-
// Vol2; music <- Vol3, or the fade volume while fading.
void ApplyVolumes(Engine& engine);
void setSoundMuted(Engine& engine, bool muted);
// The overall-volume slider.
void setMasterVolume(Engine& engine, int32_t hundredthsDb);

// A sound carried by an animation (music codec, whole): once on the animation channel at
// Vol2. `entry` is only read during the call.
void playAnimationSound(Engine& engine, std::span<const uint8_t> entry);
void stopAnimationSound(Engine& engine);

// Stops the channel's buffer if it plays and releases it.
void stopChannel(SoundChannel& channel);

}  // namespace orv
