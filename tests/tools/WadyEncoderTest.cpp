// Encoder round trips through the engine's own decoders.
#include <gtest/gtest.h>

#include <cmath>

#include "../sound/SoundFixtures.h"
#include "sound/WadyDecoder.h"
#include "sound/WadyMusicReader.h"
#include "tools/ToolCommand.h"
#include "tools/WadyEncoder.h"

namespace orv {
namespace {

using test::maxDifference;
using test::testTone;

// ASSERT cannot be used in a function that returns a value. A failed decode is therefore recorded
// with EXPECT, and an empty sound lets the caller go on to its own checks.
PcmSound roundTripEffect(const PcmSound& sound) {
    std::string error;
    auto decoded = decodeEffect(tool::encodeEffect(sound, "tone.wav"), &error);
    EXPECT_TRUE(decoded) << error;
    return decoded ? *decoded : PcmSound{};
}

// Whole-sound decode of a music entry, as an animation sound would be.
PcmSound roundTripMusic(const std::vector<uint8_t>& entry) {
    std::string error;
    auto decoded = decodeAnimationSound(entry, &error);
    EXPECT_TRUE(decoded) << error;
    return decoded ? *decoded : PcmSound{};
}

// Ten times the logarithm of signal energy over error energy. The 35 dB asked for below means an
// error of about 1/56 of the signal's level. The decoded sound must be at least as long as the
// source, which sets the loop's range.
double signalToNoiseDb(const std::vector<int16_t>& source, const std::vector<int16_t>& decoded) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        signal += double(source[i]) * source[i];
        noise += double(source[i] - decoded[i]) * (source[i] - decoded[i]);
    }
    // An exact decode has no noise, and the floor of 1 keeps the division defined.
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

struct EffectCase {
    const char* name;
    PcmSound sound;
    int maxError;
    // Counts the bytes after the header only, per sample over all channels.
    double maxBytesPerSample;
};

TEST(WadyEncoderTest, EffectsRoundTripCloselyAndUseRunsOnSmoothSound) {
    // Only the format and length of this tone are kept, as the loop overwrites its samples. A 40
    // Hz sine of amplitude 8000 moves by at most about 91 from one sample to the next.
    PcmSound slow = testTone(1, 22050, 22050, 8000.0);
    for (size_t i = 0; i < slow.samples.size(); ++i)
        slow.samples[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * 3.141592653589793 * 40 * i / 22050.0)));
    // The slow sine must fit in 0.4 bytes per sample, which one byte for each sample could not
    // meet. The one-frame row allows no error, so the first sample has to be stored exactly. With
    // 301 frames the restart falls on frame 1, right after that exact sample.
    const EffectCase cases[] = {
        {"a loud mono tone", testTone(1, 22050, 22050), 400, 1.0},
        {"a loud stereo tone", testTone(2, 44100, 30000), 400, 1.0},
        {"a slow sine takes mostly runs", slow, 40, 0.4},
        {"shorter than the reset", testTone(1, 11025, 200), 400, 1.1},
        {"exactly 300 codes", testTone(1, 11025, 301), 400, 1.1},
        {"one sample", testTone(2, 11025, 1), 0, 12.0},
        {"no samples", testTone(1, 11025, 0), 0, 100.0},
    };
    for (const auto& row : cases) {
        // This encode serves the size check at the end; roundTripEffect makes its own.
        const auto entry = tool::encodeEffect(row.sound, "tone.wav");
        const PcmSound decoded = roundTripEffect(row.sound);
        EXPECT_EQ(decoded.channels, row.sound.channels) << row.name;
        EXPECT_EQ(decoded.sampleRate, row.sound.sampleRate) << row.name;
        // Fatal, because the code below indexes the decoded samples by the source's length.
        ASSERT_EQ(decoded.samples.size(), row.sound.samples.size()) << row.name;
        // The first of the last 300 samples of each channel is coded from zero, which one
        // code reaches only to within 512; every other sample meets the row's bound.
        std::vector<int16_t> source = row.sound.samples;
        const size_t frames = source.size() / row.sound.channels;
        for (int c = 0; c < row.sound.channels && frames > 300; ++c) {
            // For 30000 stereo frames this gives 29700 * 2 + c, samples 59400 and 59401.
            const size_t at = (frames - 300) * row.sound.channels + c;
            EXPECT_LE(std::abs(decoded.samples[at] - source[at]), 512) << row.name;
            // Copying the decoded value makes this sample count as no difference in the stricter
            // check that follows.
            source[at] = decoded.samples[at];
        }
        EXPECT_LE(maxDifference(decoded.samples, source), row.maxError) << row.name;
        // In short sounds the one coarse restart sample would weigh too much in the ratio.
        if (row.sound.samples.size() > 1000) {
            EXPECT_GT(signalToNoiseDb(row.sound.samples, decoded.samples), 35.0) << row.name;
        }
        // The empty sound is divided by 1 instead of 0, so its row limits the plain count of bytes
        // after the header.
        const double perSample = double(entry.size() - WadyHeaderSize) / std::max<size_t>(1, row.sound.samples.size());
        EXPECT_LE(perSample, row.maxBytesPerSample) << row.name;
    }
}

TEST(WadyEncoderTest, MusicErrorStaysBoundedHoweverLongTheTrack) {
    // A ramp of one per sample: nearest table steps are 0 and 2, so an encoder that did
    // not follow the decoder's value would drift by thousands over the track.
    PcmSound ramp;
    // The ramp runs from -29696 to 30303, so it never leaves the 16-bit range.
    ramp.sampleRate = 22050;
    // It starts on an absolute level, so that its first sample is exact too.
    for (int i = 0; i < 60000; ++i) ramp.samples.push_back(static_cast<int16_t>(-58 * 512 + i));
    // The scale is forced to 1 so that the table steps are the ones named above.
    const PcmSound decoded = roundTripMusic(tool::encodeMusicWithScale(ramp, 0, 1, "ramp.wav"));
    EXPECT_LE(maxDifference(decoded.samples, ramp.samples), 1);

    const PcmSound tone = testTone(2, 22050, 22050 * 10);
    const PcmSound long_ = roundTripMusic(tool::encodeMusic(tone, 0, "tone.wav"));
    // Samples in one second, both channels together.
    const size_t second = 22050 * 2;
    const int first = maxDifference(long_.samples, tone.samples, 0, second);
    const int last = maxDifference(long_.samples, tone.samples, tone.samples.size() - second);
    EXPECT_LE(first, 200);
    // The bound depends on the first second's error, so a slow drift fails even where the absolute
    // error is still small.
    EXPECT_LE(last, first + 64) << "the error grew from " << first << " in the first second to " << last;
    EXPECT_GT(signalToNoiseDb(tone.samples, long_.samples), 35.0);
}

TEST(WadyEncoderTest, TheScaleFollowsTheSound) {
    const auto quiet = tool::encodeMusic(testTone(1, 22050, 22050, 150.0), 0, "quiet.wav");
    const auto loud = tool::encodeMusic(testTone(1, 22050, 22050, 30000.0), 0, "loud.wav");
    // Byte 5 of the entry holds the scale.
    EXPECT_EQ(quiet[5], 1);
    EXPECT_GT(loud[5], 1);
}

TEST(WadyEncoderTest, MusicLoopsBackSeamlesslyToTheLoopStart) {
    const PcmSound tone = testTone(2, 8000, 8000 * 5);
    // Not a whole number of seconds, so the loop start falls inside a one-second block.
    const int64_t loopFrame = 12345;
    const auto entry = tool::encodeMusic(tone, loopFrame, "tone.wav");
    const PcmSound once = roundTripMusic(entry);
    auto header = parseWadyHeader(entry);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->loopStart, loopFrame * 2);
    // Samples are coded relative to the one before, so after the jump the decoder needs the values
    // of frame 12344. They must be the decoded values, as the source's would be slightly off and
    // shift the whole loop.
    EXPECT_EQ(header->loopLeft, once.samples[(loopFrame - 1) * 2]);
    EXPECT_EQ(header->loopRight, once.samples[(loopFrame - 1) * 2 + 1]);

    // Six seconds through the stream: five of the track, then the loop from its start.
    MemoryMusicSource source(entry);
    WadyMusicReader reader;
    ASSERT_TRUE(reader.open(source, 0, static_cast<int64_t>(entry.size())));
    std::vector<int16_t> streamed(reader.blockSamples() * 6);
    for (size_t at = 0; at < streamed.size(); at += reader.blockSamples())
        reader.decodeBlock(std::span<int16_t>(streamed).subspan(at, reader.blockSamples()));
    const size_t end = once.samples.size();
    EXPECT_EQ(std::vector<int16_t>(streamed.begin(), streamed.begin() + end), once.samples);
    const std::vector<int16_t> looped(streamed.begin() + end, streamed.end());
    // Five seconds end at sample 80000 and the sixth adds 16000. The expected piece runs from
    // 24690 to 40690, well short of the end, so one jump back is enough.
    const std::vector<int16_t> fromLoop(once.samples.begin() + loopFrame * 2,
                                        once.samples.begin() + loopFrame * 2 + looped.size());
    EXPECT_EQ(looped, fromLoop);
}

TEST(WadyEncoderTest, UnencodableMusicNamesTheSource) {
    struct Case {
        const char* name;
        PcmSound sound;
        int64_t loopStart;
    };
    // A track of 100 frames accepts loop starts 0 to 99, so 100 and -1 are the nearest values
    // outside.
    const Case cases[] = {
        {"no samples", testTone(1, 22050, 0), 0},
        {"loop start at the end", testTone(1, 22050, 100), 100},
        {"negative loop start", testTone(1, 22050, 100), -1},
    };
    for (const auto& row : cases) {
        try {
            tool::encodeMusic(row.sound, row.loopStart, "src/music/07.wav");
            ADD_FAILURE() << row.name << ": encoded";
        } catch (const tool::ToolError& error) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(std::string(error.what()).rfind("src/music/07.wav: ", 0), 0u) << error.what();
        }
    }
}

}  // namespace
}  // namespace orv
