// Index of this file:
//   - the mixer's view of a buffer
//   - the output: device, callback and mix
//   - buffers: the main thread's side
//   - opening the device
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orv {

namespace {

constexpr int MaxSampleRate = 384000;
constexpr uint64_t FixedOne = uint64_t{1} << 32;  // play positions are frames in 32.32

// --- The mixer's view of a buffer ------------------------------------------------------

// Everything here is read by the callback and changed by the main thread, always with
// the device locked.
struct MixVoice {
    AudioFormat format;
    size_t frames = 0;
    std::vector<int16_t> samples;
    uint64_t position = 0;  // frames, 32.32 fixed point
    uint64_t step = 0;      // source frames per device frame, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    float gain = 1.0f;

    int16_t sample(size_t frame, int channel) const {
        return samples[frame * format.channels + (format.channels == 2 ? channel : 0)];
    }
};

// Holds the device lock for a scope.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// --- The output ------------------------------------------------------------------------

class SdlAudioOutput final : public AudioOutput {
public:
    // Takes over the audio subsystem that the caller started.
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Opens the default device and starts its callback. False, with SDL's error printed,
    // when the device cannot be opened.
    bool open(int reportedDevices);
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int deviceCount() override { return deviceCount_; }
    std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, size_t byteLength) override;
    int32_t outputVolume() override { return outputVolume_; }
    void setOutputVolume(int32_t hundredthsDb) override {
        outputVolume_ = std::clamp(hundredthsDb, -10000, 0);
        const float gain = static_cast<float>(volumeGain(outputVolume_));
        DeviceLock lock(device_);
        outputGain_ = gain;
    }

    SDL_AudioDeviceID device() const { return device_; }
    void add(MixVoice* voice) {
        DeviceLock lock(device_);
        voices_.push_back(voice);
    }
    void remove(MixVoice* voice) {
        DeviceLock lock(device_);
        std::erase(voices_, voice);
    }

    static void SDLCALL callback(void* user, Uint8* stream, int length) {
        static_cast<SdlAudioOutput*>(user)->mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
    }

private:
    void mix(int16_t* out, size_t frames);
    static void mixVoice(MixVoice& voice, float* accumulator, size_t frames);

    SDL_AudioDeviceID device_ = 0;
    int deviceRate_ = 0;
    int deviceCount_ = 0;
    int32_t outputVolume_ = 0;
    float outputGain_ = 1.0f;
    std::vector<MixVoice*> voices_;
    std::vector<float> accumulator_;
};

// Runs on SDL's audio thread with the device locked.
void SdlAudioOutput::mix(int16_t* out, size_t frames) {
    accumulator_.assign(frames * 2, 0.0f);
    for (MixVoice* voice : voices_)
        if (voice->playing && voice->gain > 0.0f) mixVoice(*voice, accumulator_.data(), frames);
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(accumulator_[i] * outputGain_), -32768L, 32767L));
}

// Linear interpolation between neighbouring frames resamples to the device rate; a
// looping buffer interpolates across its end into its start, so the seam stays smooth.
void SdlAudioOutput::mixVoice(MixVoice& voice, float* accumulator, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        const size_t frame = static_cast<size_t>(voice.position >> 32);
        size_t next = frame + 1;
        if (next >= voice.frames) next = voice.looping ? 0 : frame;
        const float fraction = static_cast<float>(voice.position & (FixedOne - 1)) / static_cast<float>(FixedOne);
        for (int channel = 0; channel < 2; ++channel) {
            const float a = voice.sample(frame, channel);
            const float b = voice.sample(next, channel);
            accumulator[2 * i + channel] += (a + (b - a) * fraction) * voice.gain;
        }
        voice.position += voice.step;
        if ((voice.position >> 32) >= voice.frames) {
            if (voice.looping) {
                voice.position -= static_cast<uint64_t>(voice.frames) << 32;
            } else {
                voice.playing = false;
                voice.position = 0;
                return;
            }
        }
    }
}

// --- Buffers ---------------------------------------------------------------------------

class SdlAudioBuffer final : public AudioBuffer {
public:
    SdlAudioBuffer(SdlAudioOutput& output, std::unique_ptr<MixVoice> voice)
        : output_(output), voice_(std::move(voice)) {
        output_.add(voice_.get());
    }
    ~SdlAudioBuffer() override { output_.remove(voice_.get()); }

    const AudioFormat& format() const override { return voice_->format; }
    size_t byteLength() const override { return voice_->samples.size() * sizeof(int16_t); }

    bool write(size_t offset, std::span<const uint8_t> bytes) override {
        if (offset > byteLength() || bytes.size() > byteLength() - offset) return false;
        DeviceLock lock(output_.device());
        std::memcpy(reinterpret_cast<uint8_t*>(voice_->samples.data()) + offset, bytes.data(), bytes.size());
        return true;
    }

    size_t playPosition() override {
        DeviceLock lock(output_.device());
        return static_cast<size_t>(voice_->position >> 32) * voice_->format.frameBytes();
    }
    void setPlayPosition(size_t byteOffset) override {
        const size_t frame = byteOffset / voice_->format.frameBytes();
        if (frame >= voice_->frames) return;
        DeviceLock lock(output_.device());
        voice_->position = static_cast<uint64_t>(frame) << 32;
    }

    void play(bool looping) override {
        DeviceLock lock(output_.device());
        voice_->looping = looping;
        voice_->playing = true;
    }
    void stop() override {
        DeviceLock lock(output_.device());
        voice_->playing = false;
    }
    bool isPlaying() override {
        DeviceLock lock(output_.device());
        return voice_->playing;
    }

    void setVolume(int32_t hundredthsDb) override {
        volume_ = std::clamp(hundredthsDb, -10000, 0);
        const float gain = static_cast<float>(volumeGain(volume_));
        DeviceLock lock(output_.device());
        voice_->gain = gain;
    }
    int32_t volume() const override { return volume_; }

private:
    SdlAudioOutput& output_;
    std::unique_ptr<MixVoice> voice_;
    int32_t volume_ = 0;
};

std::unique_ptr<AudioBuffer> SdlAudioOutput::createBuffer(const AudioFormat& format, size_t byteLength) {
    if (format.channels != 1 && format.channels != 2) return nullptr;
    if (format.sampleRate < 1 || format.sampleRate > MaxSampleRate) return nullptr;
    const size_t frames = byteLength / format.frameBytes();
    if (frames == 0) return nullptr;
    auto voice = std::make_unique<MixVoice>();
    voice->format = format;
    voice->frames = frames;
    voice->samples.assign(frames * format.channels, 0);
    voice->step = (static_cast<uint64_t>(format.sampleRate) << 32) / static_cast<uint64_t>(deviceRate_);
    return std::make_unique<SdlAudioBuffer>(*this, std::move(voice));
}

// --- Opening the device ----------------------------------------------------------------

// The rate the device runs at by itself, so that SDL has nothing to convert.
int preferredRate() {
    SDL_AudioSpec deviceFormat;
    if (SDL_GetDefaultAudioInfo(nullptr, &deviceFormat, 0) == 0 && deviceFormat.freq > 0) return deviceFormat.freq;
    return 48000;
}

bool SdlAudioOutput::open(int reportedDevices) {
    SDL_AudioSpec wanted{};
    wanted.freq = preferredRate();
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;  // about 20 ms: refills and stops are heard promptly
    wanted.callback = &SdlAudioOutput::callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        std::fprintf(stderr, "SDL audio: %s\n", SDL_GetError());
        return false;
    }
    deviceRate_ = obtained.freq;
    // A negative count means the driver cannot tell; the device that opened is one.
    deviceCount_ = reportedDevices > 0 ? reportedDevices : 1;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

}  // namespace

std::unique_ptr<AudioOutput> createSdlAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL audio: %s\n", SDL_GetError());
        return nullptr;
    }
    const int reported = SDL_GetNumAudioDevices(0);
    if (reported == 0) {
        std::fprintf(stderr, "SDL audio: no output device\n");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto output = std::make_unique<SdlAudioOutput>();
    if (!output->open(reported)) return nullptr;
    return output;
}

}  // namespace orv
