// The sound commands of the script language and the sound operations other
// subsystems use.
#pragma once

#include <string_view>

namespace orv {

struct Engine;

void commandMusic(Engine& engine, const char* argument);
void commandVoice(Engine& engine, const char* argument);
void commandSe(Engine& engine, const char* argument);
void commandSeloop(Engine& engine, const char* argument);
void commandSeoff(Engine& engine);
// "wait_v_end": the script waits for the playing voice to end.
void commandWaitVoiceEnd(Engine& engine);
// The [voice name tag: plays the voice (nothing while skipping).
void playVoiceTag(Engine& engine, std::string_view name);
// Plays an interface sound or voice by name ("SSE05"); PlaySoundUnlessSkipping stays
// silent while skipping.
void PlaySound(Engine& engine, std::string_view name);
void PlaySoundUnlessSkipping(Engine& engine, std::string_view name);
// Plays `LastVoiceName` again.
void replayLastVoice(Engine& engine);
void StopVoice(Engine& engine);
void StopLoopEffect(Engine& engine);
bool IsVoicePlaying(Engine& engine);
// Timer upkeep: stream refills and fades.
void soundTick(Engine& engine);
// Re-applies every channel's volume (after a repaint).
void ApplyVolumes(Engine& engine);
void createSoundOutput(Engine& engine);
void shutdownSound(Engine& engine);

}  // namespace orv
