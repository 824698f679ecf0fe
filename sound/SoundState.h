// The sound state the engine owns: the audio output note, the volumes, the five
// channels and the music stream. Touched only by the main thread; the platform's mixer
// sees nothing but the buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/Files.h"
#include "sound/WadyMusicReader.h"

namespace orv {

// Bytes of the fixed name fields LoopEffectName and LastVoiceName, the NUL included.
constexpr size_t SoundNameField = 30;

// A channel holds at most one platform buffer; starting a sound on it first stops and
// releases what it holds.
struct SoundChannel {
    std::unique_ptr<AudioBuffer> buffer;
};

enum class MusicSource { None, Archive, Animation };

// The music stream: a looping buffer of four one-second blocks refilled on each timer
// tick from the compressed data, which wraps at its end to the loop start.
struct MusicStream {
    static constexpr int Blocks = 4;
    // Four seconds of 44100 Hz stereo; a stream whose one-second block does not fit
    // (faster or wider formats) does not start.
    static constexpr size_t DecodedBytes = 705600;

    MusicSource source = MusicSource::None;
    InputFile file;                    // the music archive while its track streams
    FileMusicSource fileSource{file};
    WadyMusicReader reader;
    size_t blockBytes = 0;             // one second of decoded sound
    int nextBlock = 0;                 // the ring block refilled next
    int32_t currentVolume = 0;         // set on the buffer at the end of each refill
    int32_t fadeVolume = 0;            // 0 when not fading
    int32_t fadeStep = 0;
    std::vector<int16_t> decoded;      // allocated once, when the output opens
};

struct SoundState {
    AudioOutput* output = nullptr;     // the platform's; nothing until the output opens
    bool SoundAvailable = false;
    bool AudioDevicesPresent = false;  // the system reported a device at start-up
    int32_t MasterVolume = 0;
    bool SoundMuted = false;

    std::string LoopEffectName;        // at most SoundNameField - 1 bytes

    SoundChannel voice;
    SoundChannel effect;
    SoundChannel loop;
    SoundChannel music;
    SoundChannel animation;
    MusicStream stream;

    // A music start waits for the window to be active again; the timer's countdown
    // retries it through the music command.
    bool musicStartDeferred = false;
};

}  // namespace orv
