// Until the channels land, the sound commands record that they were asked for.
#include "sound/SoundCommands.h"

#include "engine/Engine.h"

namespace orv {

void commandMusic(Engine& e, const char* argument) { logCall(e, "music", argument); }
void commandVoice(Engine& e, const char* argument) { logCall(e, "voice", argument); }
void commandSe(Engine& e, const char* argument) { logCall(e, "se", argument); }
void commandSeloop(Engine& e, const char* argument) { logCall(e, "seloop", argument); }
void commandSeoff(Engine& e) { logCall(e, "seoff"); }
void commandWaitVoiceEnd(Engine& e) { logCall(e, "wait_v_end"); }
void playVoiceTag(Engine& e, std::string_view name) {
    if (e.loop.Skipping) return;
    logCall(e, "playVoice", name);
}
void PlaySound(Engine& e, std::string_view name) { logCall(e, "PlaySound", name); }
void PlaySoundUnlessSkipping(Engine& e, std::string_view name) {
    if (!e.loop.Skipping) PlaySound(e, name);
}
void replayLastVoice(Engine& e) { logCall(e, "replayLastVoice", e.script.LastVoiceName); }
void StopVoice(Engine&) {}
void StopLoopEffect(Engine&) {}
bool IsVoicePlaying(Engine& e) { return e.sound.voicePlaying; }
void soundTick(Engine&) {}
void ApplyVolumes(Engine&) {}
void createSoundOutput(Engine&) {}
void shutdownSound(Engine&) {}

}  // namespace orv
