/*
 * Plays sound buffers against a millisecond clock and, while a recording runs, mixes them into
 * 16-bit stereo. HeadlessAudio keeps a list of plain pointers to its buffers, which the callers
 * own; a buffer takes itself off the list when destroyed. Control goes round in a circle: a call
 * on a buffer runs the output's catchUp, which renders the time since the last call and then
 * settles each buffer at the new time. Only after that does the buffer read or change its own
 * state.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv {

namespace {

constexpr int MaxSampleRate = 384000;

// `index` counts 16-bit samples, not frames or bytes. memcpy is used because a byte vector's data
// may not be read through an int16_t pointer.
int16_t sampleAt(const std::vector<uint8_t>& bytes, size_t index) {
    int16_t value;
    std::memcpy(&value, bytes.data() + index * 2, 2);
    return value;
}

}  // namespace

// A buffer's position is not stored but computed: from the frame it was at when it last
// started, moved or stopped (its anchor), plus the frames the virtual time since then
// holds. Nothing has to run while time passes for the position to be right.
class HeadlessBuffer final : public AudioBuffer {
public:
    HeadlessBuffer(HeadlessAudio& output, const AudioFormat& format, size_t frames, uint32_t nowMs)
        : output_(&output), format_(format), frames_(frames), bytes_(frames * format.frameBytes(), 0),
          anchorMs_(nowMs) {}
    ~HeadlessBuffer() override {
        if (output_) output_->forget(this);
    }

    const AudioFormat& format() const override { return format_; }
    size_t byteLength() const override { return bytes_.size(); }

    bool write(size_t offset, std::span<const uint8_t> bytes) override {
        // Comparing against the room left after `offset`, rather than adding the two sizes, keeps
        // a huge size from overflowing past the check.
        if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset) return false;
        catchUp();
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }

    size_t playPosition() override {
        catchUp();
        return frameNow() * format_.frameBytes();
    }

    void setPlayPosition(size_t byteOffset) override {
        // An offset inside a frame is rounded down to the frame's start: with 4-byte frames, 10
        // gives frame 2. A position at or past the end is ignored.
        const size_t frame = byteOffset / format_.frameBytes();
        if (frame >= frames_) return;
        catchUp();
        anchor(frame);
    }

    void play(bool looping) override {
        catchUp();
        // The anchor must be taken while looping_ still has its old value. A 1000-frame loop that
        // has run 2500 frames goes on from 500; with looping_ cleared first, frameNow would clamp
        // it to 999.
        anchor(frameNow());
        looping_ = looping;
        playing_ = true;
    }

    void stop() override {
        catchUp();
        // Anchoring comes before playing_ is cleared, since a stopped buffer reports its anchor
        // frame as its position.
        anchor(frameNow());
        playing_ = false;
    }

    bool isPlaying() override {
        catchUp();
        return playing_;
    }

    void setVolume(int32_t hundredthsDb) override {
        catchUp();
        volume_ = std::clamp(hundredthsDb, -10000, 0);
    }
    int32_t volume() const override { return volume_; }

    // A buffer played once that has reached its end stops and goes back to 0.
    void settle(uint32_t nowMs) {
        now_ = nowMs;
        if (playing_ && !looping_ && unwrappedFrameAt(nowMs) >= frames_) {
            playing_ = false;
            anchorFrame_ = 0;
            anchorMs_ = nowMs;
        }
    }

    // Adds what this buffer played from `fromMs` to `toMs` into `mix` (stereo frames
    // spanning that time at the recording's rate).
    void mixInto(std::vector<double>& mix, uint32_t fromMs, uint32_t toMs, double outputGain) const {
        if (!playing_) return;
        const double gain = volumeGain(volume_) * outputGain;
        if (gain == 0.0) return;
        const uint64_t first = unwrappedFrameAt(fromMs);
        const uint64_t span = unwrappedFrameAt(toMs) - first;
        const size_t count = mix.size() / 2;
        for (size_t j = 0; j < count; ++j) {
            // Spreads the frames played in this stretch evenly over the output frames. With 10
            // buffer frames for 20 output frames, j = 0 and 1 take frame 0, j = 2 and 3 take frame
            // 1. Past the end a loop wraps, and a buffer played once adds nothing more.
            uint64_t frame = first + span * j / count;
            if (frame >= frames_) {
                if (!looping_) break;
                frame %= frames_;
            }
            const size_t at = static_cast<size_t>(frame) * format_.channels;
            const int16_t left = sampleAt(bytes_, at);
            const int16_t right = format_.channels == 2 ? sampleAt(bytes_, at + 1) : left;
            mix[2 * j] += left * gain;
            mix[2 * j + 1] += right * gain;
        }
    }

    void detach() { output_ = nullptr; }

private:
    // Once the output is gone this does nothing, so now_ and with it the position stand still.
    void catchUp() {
        if (output_) output_->catchUp();
    }

    // Frames since the anchor, not wrapped at the buffer's end, so that settle can see the end and
    // mixInto can count across loops. The unsigned difference stays right when the clock wraps
    // past 32 bits. At 22050 Hz, 100 ms after the anchor adds 2205 frames.
    uint64_t unwrappedFrameAt(uint32_t ms) const {
        if (!playing_) return anchorFrame_;
        const uint64_t elapsed = static_cast<uint32_t>(ms - anchorMs_);
        return anchorFrame_ + elapsed * static_cast<uint64_t>(format_.sampleRate) / 1000;
    }

    // Needs now_ to be current, so callers run catchUp first. createBuffer refuses zero frames,
    // which keeps the modulo and `frames_ - 1` valid.
    size_t frameNow() const {
        const uint64_t frame = unwrappedFrameAt(now_);
        return static_cast<size_t>(looping_ ? frame % frames_ : std::min<uint64_t>(frame, frames_ - 1));
    }

    void anchor(size_t frame) {
        anchorFrame_ = frame;
        anchorMs_ = now_;
    }

    HeadlessAudio* output_;
    AudioFormat format_;
    size_t frames_;
    std::vector<uint8_t> bytes_;
    bool playing_ = false;
    bool looping_ = false;
    uint64_t anchorFrame_ = 0;
    uint32_t anchorMs_;
    // Must stay declared after anchorMs_, whose value it copies during construction.
    uint32_t now_ = anchorMs_;
    int32_t volume_ = 0;
};

HeadlessAudio::HeadlessAudio(std::function<uint32_t()> clock) : clock_(std::move(clock)) {
    renderedMs_ = clock_();
}

HeadlessAudio::~HeadlessAudio() {
    // Buffers are meant to go first; one left over must not reach back into a dead output.
    for (HeadlessBuffer* buffer : buffers_) buffer->detach();
}

std::unique_ptr<AudioBuffer> HeadlessAudio::createBuffer(const AudioFormat& format, size_t byteLength) {
    if (format.channels != 1 && format.channels != 2) return nullptr;
    if (format.sampleRate < 1 || format.sampleRate > MaxSampleRate) return nullptr;
    // A partial frame at the end is dropped, so byteLength() can be less than was asked for.
    const size_t frames = byteLength / format.frameBytes();
    if (frames == 0) return nullptr;
    catchUp();
    auto buffer = std::make_unique<HeadlessBuffer>(*this, format, frames, clock_());
    buffers_.push_back(buffer.get());
    return buffer;
}

void HeadlessAudio::setOutputVolume(int32_t hundredthsDb) {
    catchUp();
    outputVolume_ = std::clamp(hundredthsDb, -10000, 0);
}

void HeadlessAudio::startCapture(int sampleRate) {
    // This brings renderedMs_ to the present, so the new recording starts now. A rate of 0 or less
    // ends recording and leaves the capture empty.
    catchUp();
    capturing_ = sampleRate > 0;
    captureRate_ = sampleRate;
    captureStartMs_ = renderedMs_;
    capture_.clear();
}

const std::vector<int16_t>& HeadlessAudio::capture() {
    catchUp();
    return capture_;
}

void HeadlessAudio::catchUp() {
    const uint32_t now = clock_();
    if (capturing_ && now != renderedMs_) render(renderedMs_, now);
    renderedMs_ = now;
    // Settling has to follow rendering: a buffer that ended in this stretch would otherwise
    // already be stopped, and its last frames would be missing from the mix.
    for (HeadlessBuffer* buffer : buffers_) buffer->settle(now);
}

void HeadlessAudio::render(uint32_t fromMs, uint32_t toMs) {
    // Frame numbers are counted from the start of the recording, so rounding does not build up
    // over many short stretches. At 44100 Hz, 9 ms is frame 396 and 10 ms is frame 441, so that
    // millisecond gets 45 frames where the first gets 44.
    auto outputFrame = [&](uint32_t ms) {
        return static_cast<uint64_t>(static_cast<uint32_t>(ms - captureStartMs_)) * captureRate_ / 1000;
    };
    const uint64_t first = outputFrame(fromMs);
    const uint64_t count = outputFrame(toMs) - first;
    if (count == 0) return;
    // Sums are kept as doubles and clipped only at the end, so a loud partial sum can still be
    // brought back into range by another buffer.
    std::vector<double> mix(count * 2, 0.0);
    const double outputGain = volumeGain(outputVolume_);
    for (const HeadlessBuffer* buffer : buffers_) buffer->mixInto(mix, fromMs, toMs, outputGain);
    const size_t start = capture_.size();
    capture_.resize(start + mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        capture_[start + i] = static_cast<int16_t>(std::clamp(std::lround(mix[i]), -32768L, 32767L));
}

void HeadlessAudio::forget(HeadlessBuffer* buffer) {
    // The buffer is still listed here, and its samples still exist because its destructor body
    // runs before its members go, so what it played last is recorded.
    catchUp();
    std::erase(buffers_, buffer);
}

}  // namespace orv
