// Index of this file:
//   - filling ring blocks
//   - starting: from the archive, from an animation
//   - the refill tick and fades
//   - stopping
#include "sound/MusicStream.h"

#include <algorithm>
#include <span>

#include "engine/Engine.h"
#include "graphics/FrameClock.h"
#include "sound/Channels.h"

namespace orv {

namespace {

// Below this the fade has made the music inaudible enough to stop it.
constexpr int32_t FadeStopVolume = -3000;

// --- Filling ring blocks ---------------------------------------------------------------

// Decodes the next second and writes it to ring block `block`.
void fillBlock(MusicStream& stream, AudioBuffer& buffer, int block) {
    std::span<int16_t> second(stream.decoded.data(), stream.blockBytes / sizeof(int16_t));
    stream.reader.decodeBlock(second);
    const auto* bytes = reinterpret_cast<const uint8_t*>(second.data());
    buffer.write(static_cast<size_t>(block) * stream.blockBytes, std::span<const uint8_t>(bytes, stream.blockBytes));
}

// With the reader open: the ring buffer filled with the first four seconds and looping
// at `volume`. False, with the music channel empty, when it cannot be had.
bool beginStream(Engine& e, int32_t volume) {
    MusicStream& stream = e.sound.stream;
    stream.blockBytes = stream.reader.blockBytes();
    if (stream.blockBytes == 0 || stream.blockBytes > stream.decoded.size() * sizeof(int16_t)) return false;
    const WadyPcmFormat& format = stream.reader.format();
    const size_t ringBytes = MusicStream::Blocks * stream.blockBytes;
    auto buffer = e.sound.output->createBuffer({format.channels, static_cast<int>(format.sampleRate)}, ringBytes);
    if (!buffer || buffer->byteLength() != ringBytes) return false;
    for (int block = 0; block < MusicStream::Blocks; ++block) fillBlock(stream, *buffer, block);
    buffer->setPlayPosition(0);
    buffer->setVolume(volume);
    buffer->play(true);
    stream.nextBlock = 0;
    e.sound.music.buffer = std::move(buffer);
    return true;
}

void releaseStream(Engine& e) {
    MusicStream& stream = e.sound.stream;
    stream.source = MusicSource::None;
    stopChannel(e.sound.music);
    stream.file.close();
}

}  // namespace

void allocateMusicBuffers(Engine& e) {
    e.sound.stream.decoded.assign(MusicStream::DecodedBytes / sizeof(int16_t), 0);
}

// --- Starting --------------------------------------------------------------------------

bool startMusicFromArchive(Engine& e, const ArchiveHit& hit) {
    if (!e.sound.SoundAvailable || !hit) return false;
    MusicStream& stream = e.sound.stream;
    startFrameClock(e);
    stream.currentVolume = e.settings.Vol3;
    stream.fadeVolume = 0;
    releaseStream(e);
    if (!openEntry(hit, stream.file)) return false;
    const ArchiveEntry& entry = hit.entry();
    if (!stream.reader.open(stream.fileSource, entry.offset, entry.size) || !beginStream(e, stream.currentVolume)) {
        releaseStream(e);
        return false;
    }
    stream.source = MusicSource::Archive;
    return true;
}

bool startAnimationMusic(Engine& e, MusicByteSource& source, int64_t headerPosition) {
    if (!e.sound.SoundAvailable) return false;
    MusicStream& stream = e.sound.stream;
    releaseStream(e);
    if (!stream.reader.open(source, headerPosition, -1) || !beginStream(e, e.settings.Vol3)) {
        releaseStream(e);
        return false;
    }
    stream.source = MusicSource::Animation;
    return true;
}

// --- The refill tick and fades ---------------------------------------------------------

void refillMusic(Engine& e) {
    SoundState& s = e.sound;
    if (!s.SoundAvailable) return;
    if (!s.SoundMuted) s.output->setOutputVolume(s.MasterVolume);
    if (!s.music.buffer) return;
    MusicStream& stream = s.stream;
    if (stream.fadeVolume != 0) {
        stream.fadeVolume -= stream.fadeStep;
        if (stream.fadeVolume < FadeStopVolume) {
            stopMusic(e);
            stream.fadeVolume = 0;
            return;
        }
        stream.currentVolume = stream.fadeVolume;
    } else {
        // The settings slider acts at once.
        stream.currentVolume = e.settings.Vol3;
    }
    AudioBuffer& buffer = *s.music.buffer;
    // The mixer reads the block being played; every other block has been heard and may
    // take the next second. After a stall several blocks are refilled in ring order.
    const int playing = static_cast<int>(std::min<size_t>(buffer.playPosition() / stream.blockBytes, MusicStream::Blocks - 1));
    while (stream.nextBlock != playing) {
        fillBlock(stream, buffer, stream.nextBlock);
        stream.nextBlock = (stream.nextBlock + 1) % MusicStream::Blocks;
    }
    buffer.setVolume(stream.currentVolume);
}

void fadeOutMusic(Engine& e, int32_t step) {
    if (!e.sound.SoundAvailable) return;
    MusicStream& stream = e.sound.stream;
    // One below the current volume, so that a fade from full level is not taken for "no fade".
    stream.fadeVolume = stream.currentVolume - 1;
    stream.fadeStep = step;
}

// --- Stopping --------------------------------------------------------------------------

void stopMusic(Engine& e) {
    if (!e.sound.SoundAvailable) return;
    releaseStream(e);
}

void stopAnimationMusic(Engine& e) {
    if (!e.sound.SoundAvailable || e.sound.stream.source != MusicSource::Animation) return;
    releaseStream(e);
}

}  // namespace orv
