// Index of this file:
//   - channel playback
//   - play by name: voices before effects
//   - stopping and polling
//   - volumes
//   - animation sounds
#include "sound/Channels.h"

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "platform/TextCodec.h"
#include "sound/MusicStream.h"
#include "sound/OggVoice.h"
#include "sound/WadyDecoder.h"

namespace orv {

namespace {

// --- Channel playback ------------------------------------------------------------------

// Any platform failure leaves the channel empty and silent; nothing is reported.
bool playOnChannel(Engine& e, SoundChannel& channel, const PcmSound& sound, int32_t volume, bool looping) {
    // Stopping comes first, so a start that fails below still ends the channel's old sound and
    // leaves nothing playing under the new request.
    stopChannel(channel);
    auto buffer = e.sound.output->createBuffer({sound.channels, sound.sampleRate}, sound.byteLength());
    if (!buffer) return false;
    if (!buffer->write(0, std::span<const uint8_t>(sound.bytes(), buffer->byteLength()))) return false;
    buffer->setPlayPosition(0);
    buffer->setVolume(volume);
    buffer->play(looping);
    // The channel takes the buffer only once it is playing, so the early returns above leave it
    // empty.
    channel.buffer = std::move(buffer);
    return true;
}

// --- Play by name ----------------------------------------------------------------------

bool isVoiceArchive(const ArchiveSet& archives, const ArchiveIndex* archive) {
    // This compares addresses, not contents: the archive pointer must point into this same
    // ArchiveSet, as a hit on a copied index would not count as a voice.
    return archive == &archives.ogg[0] || archive == &archives.ogg[1] || archive == &archives.ogg[2];
}

// The effect archives alone, in their search order, for when voices are off.
ArchiveHit findEffect(const ArchiveSet& archives, std::string_view name) {
    const std::string upper = upperAscii(name);
    for (const ArchiveIndex& archive : archives.se) {
        int index = archive.find(upper);
        // The first archive in order wins, and the hit keeps a pointer into the set instead of a
        // copy.
        if (index >= 0) return {&archive, index};
    }
    return {};
}

// The settings dialog's voice test must be heard although the dialog holds the focus.
bool playsInBackground(std::string_view name) { return upperAscii(name) == "SAMPLECV"; }

// The old voice is stopped only inside playOnChannel, so an entry that cannot be read or decoded
// leaves it playing. The log line is written only when playback has really started.
int playVoice(Engine& e, const ArchiveHit& hit, std::string_view logName) {
    std::optional<std::vector<uint8_t>> bytes = readEntry(hit);
    if (!bytes) return 1;
    std::optional<PcmSound> voice = decodeOggVoice(*bytes);
    if (voice && playOnChannel(e, e.sound.voice, *voice, e.settings.Vol1, false))
        logAction(e, "play voice " + sjisToUtf8(logName));
    return 0;
}

int playEffect(Engine& e, const ArchiveHit& hit, std::string_view name, std::string_view logName) {
    const bool looping = e.archives.isLoopingEffectArchive(hit.archive);
    // The name is recorded before the entry is read, cut to SoundNameField - 1 bytes, so it is set
    // even when the loop then fails to start.
    if (looping) e.sound.LoopEffectName = std::string(name.substr(0, SoundNameField - 1));
    std::optional<std::vector<uint8_t>> bytes = readEntry(hit);
    if (!bytes) return 1;
    std::optional<PcmSound> effect = decodeEffect(*bytes);
    if (!effect) return 0;
    // Loops and one-shot effects have separate channels, so a one-shot does not cut off a running
    // loop, though both use Vol2.
    SoundChannel& channel = looping ? e.sound.loop : e.sound.effect;
    if (playOnChannel(e, channel, *effect, e.settings.Vol2, looping))
        logAction(e, std::string(looping ? "play loop " : "play se ") + sjisToUtf8(logName));
    return 0;
}

}  // namespace

int playSoundNamed(Engine& e, std::string_view name, std::string_view logName) {
    if (!e.sound.SoundAvailable) return 0;
    if (!playsInBackground(name) && !e.platform.windowActive()) return 0;
    // One search finds the first voice or, failing that, the first effect.
    ArchiveHit hit = e.archives.findSound(name);
    const bool voice = hit && isVoiceArchive(e.archives, hit.archive);
    if (voice && e.settings.Cv1) return playVoice(e, hit, logName);
    // An effect, a name without a hit and a voice with Cv1 off all get here. With effects off as
    // well, each returns 1 without a further search.
    if (!e.settings.SeEnabled) return 1;
    // The first search stopped at the voice and so may have hidden an effect of the same name;
    // this one looks through the effect archives alone.
    if (voice) hit = findEffect(e.archives, name);
    if (!hit) return 1;
    return playEffect(e, hit, name, logName);
}

int PlaySound(Engine& e, std::string_view name) { return playSoundNamed(e, name, name); }

void PlaySoundUnlessSkipping(Engine& e, std::string_view name) {
    if (!e.loop.Skipping) PlaySound(e, name);
}

bool SoundExists(Engine& e, std::string_view name) { return e.archives.soundExists(name); }

// --- Stopping and polling --------------------------------------------------------------

void stopChannel(SoundChannel& channel) {
    // An empty channel is accepted, so callers need no test of their own and may stop a channel
    // twice.
    if (!channel.buffer) return;
    if (channel.buffer->isPlaying()) channel.buffer->stop();
    channel.buffer.reset();
}

void StopVoice(Engine& e) {
    if (e.sound.SoundAvailable) stopChannel(e.sound.voice);
}

void StopLoopEffect(Engine& e) {
    e.sound.LoopEffectName.clear();
    if (e.sound.SoundAvailable) stopChannel(e.sound.loop);
}

void StopAllChannels(Engine& e) {
    SoundState& s = e.sound;
    if (!s.SoundAvailable) return;
    // Music is left out of this list because stopMusic must also reset the stream's source and
    // close its file, not just release the buffer.
    for (SoundChannel* channel : {&s.voice, &s.effect, &s.loop, &s.animation}) stopChannel(*channel);
    stopMusic(e);
}

bool IsVoiceOrEffectPlaying(Engine& e) {
    if (!e.sound.SoundAvailable) return false;
    // A one-shot that has run out keeps its buffer until the next stop or start, so having a
    // buffer does not prove that it plays.
    auto playing = [](SoundChannel& channel) { return channel.buffer && channel.buffer->isPlaying(); };
    return playing(e.sound.voice) || playing(e.sound.effect);
}

bool IsVoicePlaying(Engine& e) { return IsVoiceOrEffectPlaying(e); }

// --- Volumes ---------------------------------------------------------------------------

void ApplyVolumes(Engine& e) {
    SoundState& s = e.sound;
    if (!s.SoundAvailable) return;
    // Muting acts on the output alone. The channels keep their own volumes and MasterVolume keeps
    // its value, so unmuting restores the former levels.
    s.output->setOutputVolume(s.SoundMuted ? SilentVolume : s.MasterVolume);
    auto set = [](SoundChannel& channel, int32_t volume) {
        if (channel.buffer) channel.buffer->setVolume(volume);
    };
    set(s.voice, e.settings.Vol1);
    set(s.effect, e.settings.Vol2);
    set(s.loop, e.settings.Vol2);
    // A repaint during a fade must not bring the music back to full level for a tick.
    set(s.music, s.stream.fadeVolume != 0 ? s.stream.fadeVolume : e.settings.Vol3);
}

void setSoundMuted(Engine& e, bool muted) {
    // The flag is stored before ApplyVolumes tests for sound, so it is kept even when there is no
    // output.
    e.sound.SoundMuted = muted;
    ApplyVolumes(e);
}

void setMasterVolume(Engine& e, int32_t hundredthsDb) {
    // While muted, a new value is only remembered; the output stays at SilentVolume until
    // setSoundMuted lifts the mute.
    e.sound.MasterVolume = hundredthsDb;
    ApplyVolumes(e);
}

// --- Animation sounds ------------------------------------------------------------------

void playAnimationSound(Engine& e, std::span<const uint8_t> entry) {
    if (!e.sound.SoundAvailable) return;
    std::optional<PcmSound> sound = decodeAnimationSound(entry);
    // Both branches end the previous animation sound, since playOnChannel stops the channel
    // itself.
    if (sound) playOnChannel(e, e.sound.animation, *sound, e.settings.Vol2, false);
    else stopChannel(e.sound.animation);
}

void stopAnimationSound(Engine& e) {
    // An animation's music runs on the music channel and goes on after this; stopAnimationMusic
    // ends it.
    if (e.sound.SoundAvailable) stopChannel(e.sound.animation);
}

}  // namespace orv
