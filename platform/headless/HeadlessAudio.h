// The headless audio output: the buffer model with no device. Play positions follow
// the platform's virtual clock, computed from the time at each query, so a run sees
// exactly when each sound ends; the mix can be recorded to see what was heard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/AudioOutput.h"

namespace orv {

class HeadlessBuffer;

class HeadlessAudio final : public AudioOutput {
public:
    // `clock` gives the virtual time in milliseconds; it is read at every call.
    explicit HeadlessAudio(std::function<uint32_t()> clock);
    ~HeadlessAudio() override;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    int deviceCount() override { return deviceCount_; }
    std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, size_t byteLength) override;
    int32_t outputVolume() override { return outputVolume_; }
    void setOutputVolume(int32_t hundredthsDb) override;

    // What a machine without sound devices reports (tests of the device note).
    void setDeviceCount(int count) { deviceCount_ = count; }
    // The buffers created and not yet released.
    int liveBufferCount() const { return static_cast<int>(buffers_.size()); }

    // Starts recording the mix from now on, as stereo at `sampleRate` frames a second;
    // a recording in progress is dropped. Each buffer is resampled by picking the frame
    // that plays at each output frame, so at its own rate a lone buffer at full level is
    // recorded sample for sample.
    void startCapture(int sampleRate);
    // The mix recorded up to now, interleaved left, right. Valid until the next call.
    const std::vector<int16_t>& capture();

private:
    friend class HeadlessBuffer;
    // Records the mix up to now and settles buffers that played to their end. Every
    // call that reads or changes a buffer runs this first, so that what was heard up to
    // this moment used the state it had then.
    void catchUp();
    void render(uint32_t fromMs, uint32_t toMs);
    void forget(HeadlessBuffer* buffer);

    std::function<uint32_t()> clock_;
    std::vector<HeadlessBuffer*> buffers_;
    int deviceCount_ = 1;
    int32_t outputVolume_ = 0;
    bool capturing_ = false;
    int captureRate_ = 0;
    uint32_t captureStartMs_ = 0;
    uint32_t renderedMs_ = 0;
    std::vector<int16_t> capture_;
};

}  // namespace orv
