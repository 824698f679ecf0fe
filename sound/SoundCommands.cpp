// Index of this file:
//   - argument helpers
//   - voice and effect commands
//   - music requests
//   - output upkeep
#include "sound/SoundCommands.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"

namespace orv {

namespace {

// --- Argument helpers ------------------------------------------------------------------

// A signed decimal number; anything else reads as 0, as a bad script value does. The
// magnitude is capped well inside 32 bits so that negating it stays defined.
int32_t signedArgument(const char* text) {
    constexpr int64_t cap = 1000000000;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t value = 0;
    while (*text >= '0' && *text <= '9') value = std::min(cap, value * 10 + (*text++ - '0'));
    return static_cast<int32_t>(negative ? -value : value);
}

// "SEH" effects carry a category digit; categories 0..4 have a switch each.
bool categoryAllows(const Engine& e, const std::string& upperName) {
    if (upperName.size() < 4 || upperName.compare(0, 3, "SEH") != 0) return true;
    const char digit = upperName[3];
    return digit < '0' || digit > '4' || e.settings.SeCategory[digit - '0'];
}

// A category-4 loop carries a level digit (1..5) as its ninth character; the player's
// level for it raises the eleventh, choosing the louder or softer variant.
void raiseLoopLevel(const Engine& e, std::string& upperName) {
    if (upperName.size() < 11 || upperName.compare(0, 4, "SEH4") != 0) return;
    const char level = upperName[8];
    if (level < '1' || level > '5') return;
    upperName[10] = static_cast<char>(static_cast<uint8_t>(upperName[10]) + e.settings.SeLevel[level - '1']);
}

}  // namespace

// --- Voice and effect commands ---------------------------------------------------------

void commandVoice(Engine& e, const char* argument) {
    std::string name = argument;
    if (e.vars.S[6] != 0 && SoundExists(e, name + "X")) name += "X";
    e.script.PageVoiceList += name + " ";
    PlaySoundUnlessSkipping(e, name);
    e.script.LastVoiceName = name.substr(0, SoundNameField - 1);
    appendBacklog(e, "\x40" + name);
    newBacklogLine(e);
}

void commandSe(Engine& e, const char* argument) {
    std::string name = upperAscii(argument);
    if (categoryAllows(e, name)) playSoundNamed(e, name, argument);
}

void commandSeloop(Engine& e, const char* argument) {
    std::string name = upperAscii(argument);
    if (!categoryAllows(e, name)) return;
    raiseLoopLevel(e, name);
    playSoundNamed(e, name, argument);
}

void commandSeoff(Engine& e) { StopLoopEffect(e); }

void commandWaitVoiceEnd(Engine& e) {
    if (e.sound.AudioDevicesPresent) e.loop.VoiceWait = true;
}

void playVoiceTag(Engine& e, std::string_view name) { PlaySoundUnlessSkipping(e, name); }

void replayLastVoice(Engine& e) { PlaySoundUnlessSkipping(e, e.script.LastVoiceName); }

// --- Music requests --------------------------------------------------------------------

namespace {

// A start still waiting for the window would otherwise play over whatever the script
// asked for since.
void cancelDeferredMusic(Engine& e) {
    if (!e.sound.musicStartDeferred) return;
    e.sound.musicStartDeferred = false;
    e.loop.PendingPaintAction = 0;
}

}  // namespace

void commandMusic(Engine& e, const char* argument) {
    const int32_t number = signedArgument(argument);
    if (e.sound.musicStartDeferred && e.loop.PendingPaintAction == 0 && number == e.loop.PendingMusicTrack) {
        e.sound.musicStartDeferred = false;
        startMusic(e, number);
        return;
    }
    SetMusic(e, number);
}

void SetMusic(Engine& e, int32_t number) {
    int32_t fadeStep = 0;
    if (number < 0) {
        fadeStep = -number;
        number = 0;
    }
    auto& S = e.vars.S;
    S[3] = number;
    if (number == S[5]) return;
    cancelDeferredMusic(e);
    if (e.settings.BgmEnabled) {
        if (number > 0) startMusic(e, number);
        else if (fadeStep > 0) fadeOutMusic(e, fadeStep);
        else stopMusic(e);
        S[5] = number;
    } else {
        if (S[5] != 0) stopMusic(e);
        S[5] = 0;
    }
}

void startMusic(Engine& e, int32_t number) {
    if (!e.sound.SoundAvailable) return;
    // The settings and save/load dialogs run inside the main window, so the window being
    // active covers them too.
    if (!e.platform.windowActive()) {
        e.loop.PendingMusicTrack = number;
        e.loop.PendingPaintAction = 3;
        e.sound.musicStartDeferred = true;
        return;
    }
    ArchiveHit hit = e.archives.findMusic(number);
    if (hit && startMusicFromArchive(e, hit)) logAction(e, "music " + std::to_string(number));
}

void applyMusicSwitch(Engine& e) {
    const int32_t requested = e.vars.S[3];
    SetMusic(e, 0);
    SetMusic(e, requested);
}

// --- Output upkeep ---------------------------------------------------------------------

void soundTick(Engine& e) { refillMusic(e); }

void createSoundOutput(Engine& e) {
    SoundState& s = e.sound;
    if (s.SoundAvailable) return;
    // The output keeps sounding while the window is in the background on every port, so
    // DirectSoundGlobal asks nothing of it.
    s.output = e.platform.audio();
    if (!s.output) return;
    s.AudioDevicesPresent = s.output->deviceCount() > 0;
    s.MasterVolume = s.output->outputVolume();
    allocateMusicBuffers(e);
    s.SoundAvailable = true;
}

void shutdownSound(Engine& e) {
    if (!e.sound.SoundAvailable) return;
    StopAllChannels(e);
    e.sound.SoundAvailable = false;
    e.sound.output = nullptr;
}

}  // namespace orv
