// The headless output on a clock the test turns by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/headless/HeadlessAudio.h"

namespace orv {
namespace {

// A view of the samples and not a copy, so the vector must outlive its use. A temporary vector
// passed inside a write call lives until that call has returned.
std::span<const uint8_t> bytesOf(const std::vector<int16_t>& samples) {
    return {reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * sizeof(int16_t)};
}

// 8000 frames a second: 8 frames a millisecond, so positions are exact.
constexpr AudioFormat Mono8k{1, 8000};

// One row: steps works the buffer and moves the clock, then the state and the position, a byte
// offset and not a frame number, are compared.
struct PositionCase {
    const char* name;
    std::function<void(AudioBuffer&, uint32_t& now)> steps;
    bool playing;
    size_t positionBytes;
};

// The clock counts milliseconds, and each one moves a playing buffer on by 16 bytes. Looping for
// 2250 ms covers 36000 bytes, and two passes of 16000 taken off leave 4000. Setting position 10000
// and waiting 100 ms gives 10000 + 1600 = 11600. A position equal to the length, 16000, already
// counts as past the end.
TEST(HeadlessAudioTest, PlayPositionsFollowTheClock) {
    // Every buffer: one second, 8000 frames, 16000 bytes.
    const PositionCase cases[] = {
        {"once, halfway", [](AudioBuffer& b, uint32_t& now) { b.play(false); now += 500; }, true, 8000},
        {"once, at its end it stops at 0", [](AudioBuffer& b, uint32_t& now) { b.play(false); now += 1000; }, false, 0},
        {"once, a millisecond before its end", [](AudioBuffer& b, uint32_t& now) { b.play(false); now += 999; }, true, 15984},
        {"looping wraps", [](AudioBuffer& b, uint32_t& now) { b.play(true); now += 2250; }, true, 4000},
        {"stopping keeps the position",
         [](AudioBuffer& b, uint32_t& now) { b.play(false); now += 300; b.stop(); now += 5000; }, false, 4800},
        {"a position set while playing goes on from there",
         [](AudioBuffer& b, uint32_t& now) { b.play(false); now += 100; b.setPlayPosition(10000); now += 100; }, true, 11600},
        {"a position past the end is ignored",
         [](AudioBuffer& b, uint32_t& now) { b.setPlayPosition(16000); b.play(false); now += 10; }, true, 160},
        {"playing again only turns looping on",
         [](AudioBuffer& b, uint32_t& now) { b.play(false); now += 900; b.play(true); now += 200; }, true, 1600},
        {"a stopped buffer restarts where it stopped",
         [](AudioBuffer& b, uint32_t& now) { b.play(false); now += 200; b.stop(); now += 50; b.play(false); now += 100; }, true, 4800},
    };
    for (const auto& row : cases) {
        // Starting at 1000 means that a position has to be measured from the play call and not
        // from the clock's zero.
        uint32_t now = 1000;
        // The clock reads now by reference, so time stands still until a row changes it, and now
        // must outlive the audio object.
        HeadlessAudio audio([&] { return now; });
        auto buffer = audio.createBuffer(Mono8k, 16000);
        ASSERT_TRUE(buffer) << row.name;
        row.steps(*buffer, now);
        EXPECT_EQ(buffer->isPlaying(), row.playing) << row.name;
        EXPECT_EQ(buffer->playPosition(), row.positionBytes) << row.name;
    }
}

// A length is cut down to whole frames, and a buffer left with none is refused. A stereo frame
// takes 4 bytes, so 10 bytes become 8 and 3 bytes become nothing. The rate limit itself, 384000,
// is still accepted.
TEST(HeadlessAudioTest, RefusesBuffersNoPortCouldPlay) {
    uint32_t now = 0;
    HeadlessAudio audio([&] { return now; });
    struct Case {
        const char* name;
        AudioFormat format;
        size_t bytes;
        size_t expectedLength;  // 0: refused
    };
    const Case cases[] = {
        {"three channels", {3, 8000}, 600, 0},
        {"rate 0", {1, 0}, 600, 0},
        {"rate beyond 384000", {2, 384001}, 600, 0},
        {"no whole frame", {2, 8000}, 3, 0},
        {"a partial frame is dropped", {2, 8000}, 10, 8},
        {"mono at 384000", {1, 384000}, 2, 2},
    };
    // Holds the accepted buffers alive, since the live count below covers only buffers that still
    // exist.
    std::vector<std::unique_ptr<AudioBuffer>> made;
    for (const auto& row : cases) {
        auto buffer = audio.createBuffer(row.format, row.bytes);
        EXPECT_EQ(buffer ? buffer->byteLength() : 0, row.expectedLength) << row.name;
        if (buffer) made.push_back(std::move(buffer));
    }
    EXPECT_EQ(audio.liveBufferCount(), 2);
    // Destroying the buffers is enough to lower the count; the audio object needs no call.
    made.clear();
    EXPECT_EQ(audio.liveBufferCount(), 0);
}

TEST(HeadlessAudioTest, TheMixSumsBuffersAtTheirVolumes) {
    uint32_t now = 0;
    HeadlessAudio audio([&] { return now; });
    audio.startCapture(8000);
    // 800 samples last 100 ms, so the ramp fills output frames 0 to 799 and ends just as the
    // buffer is released.
    std::vector<int16_t> ramp(800);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(10 * i);
    auto mono = audio.createBuffer(Mono8k, ramp.size() * 2);
    mono->write(0, bytesOf(ramp));
    mono->play(false);
    now += 50;
    // A stereo buffer at half the rate joins 50 ms in, at -602 (gain about one half).
    const std::vector<int16_t> stereo = {1000, -1000, 3000, -3000};
    auto second = audio.createBuffer({2, 4000}, 8);
    second->write(0, bytesOf(stereo));
    second->setVolume(-602);
    second->play(true);
    now += 50;
    // The 100 ms played so far must stay in the capture although it is fetched only later, so the
    // mix has to catch up with the clock before the buffer goes.
    mono.reset();  // released: silent from here on
    now += 10;
    audio.setOutputVolume(SilentVolume);
    now += 10;

    const std::vector<int16_t>& mix = audio.capture();
    // Two channels, 8 frames a millisecond, and 50 + 50 + 10 + 10 = 120 ms on the clock.
    ASSERT_EQ(mix.size(), 2u * 8 * 120);
    // Volumes are hundredths of a decibel: -602 is -6.02 dB, a gain of 10^(-0.301), about 0.5.
    const double half = std::pow(10.0, -602 / 2000.0);
    for (int frame = 0; frame < 960; ++frame) {
        double left = frame < 800 ? 10.0 * frame : 0.0;
        double right = left;
        // The stereo buffer sounds from 50 ms to 110 ms, when the output is silenced. At frame 402
        // the source index is (2 / 2) % 2 = 1, so the left side is 4020 + 3000 * 0.5 = 5520 and
        // the right side 2520.
        if (frame >= 400 && frame < 880) {
            // At half the rate each stereo frame lasts two output frames.
            const int source = ((frame - 400) / 2) % 2;
            left += stereo[2 * source] * half;
            right += stereo[2 * source + 1] * half;
        }
        ASSERT_EQ(mix[2 * frame], std::lround(left)) << "left of frame " << frame;
        ASSERT_EQ(mix[2 * frame + 1], std::lround(right)) << "right of frame " << frame;
    }
}

// The buffer holds 80 frames and is rewritten at 15 ms, output frame 120, halfway through its
// second pass. Sound up to that moment has to be mixed before the old bytes are overwritten, or
// frames 0 to 119 would turn into -7.
TEST(HeadlessAudioTest, BytesWrittenAfterTheyPlayedDoNotChangeWhatWasHeard) {
    uint32_t now = 0;
    HeadlessAudio audio([&] { return now; });
    audio.startCapture(8000);
    auto buffer = audio.createBuffer(Mono8k, 160);  // 10 ms, looping
    buffer->write(0, bytesOf(std::vector<int16_t>(80, 100)));
    buffer->play(true);
    now += 15;  // 5 ms into the second pass
    buffer->write(0, bytesOf(std::vector<int16_t>(80, -7)));
    now += 10;
    // Fetching the capture also brings it up to the current time: 25 ms make 200 frames.
    const std::vector<int16_t>& mix = audio.capture();
    ASSERT_EQ(mix.size(), 2u * 200);
    for (int frame = 0; frame < 200; ++frame) {
        // Heard: the old bytes up to the write, then the new ones (the rest of the second
        // pass and the third).
        const int expected = frame < 120 ? 100 : -7;
        ASSERT_EQ(mix[2 * frame], expected) << "frame " << frame;
    }
}

}  // namespace
}  // namespace orv
