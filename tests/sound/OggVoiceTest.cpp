// Voices are encoded at test time with oggenc from tones made by code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"
#include "sound/OggVoice.h"
#include "sound/SoundFixtures.h"
#include "tools/WavFile.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// `nonZero` lists the only bytes that differ from silence, and `expected` is a length in bytes,
// not samples.
struct TrimCase {
    const char* name;
    size_t length;
    std::vector<size_t> nonZero;  // byte positions holding 1
    size_t expected;
};

// Trimming drops four-byte zero words counted back from the end. With 40000 bytes and a 1 at
// 39990, the words at 39996 and 39992 go and the one at 39988 stays, leaving 39992. With 30004
// bytes the steps stop at 15004, since one more would give 15000, less than half (15002). With
// 30002 bytes the boundaries sit at 30002 - 4k, so the byte at 19999 holds the length at 20002.
TEST(OggVoiceTest, TrailingSilenceIsTrimmedOnlyFromLongVoices) {
    const TrimCase cases[] = {
        {"30000 bytes stay whole", 30000, {0}, 30000},
        {"a long voice loses its zero words", 40000, {39990}, 39992},
        {"a non-zero byte anywhere in the last word keeps it", 40000, {39997}, 40000},
        {"never below half the buffer", 30004, {10}, 15004},
        {"an odd count of mono samples trims by words from the end", 30002, {19999}, 20002},
    };
    for (const auto& row : cases) {
        std::vector<uint8_t> pcm(row.length, 0);
        for (size_t at : row.nonZero) pcm[at] = 1;
        EXPECT_EQ(oggVoicePlayLength(pcm), row.expected) << row.name;
    }
}

class OggVoiceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns before dir_ is set and TearDown still runs, hence its test for an
        // empty path.
        if (!test::haveOggenc()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed; Ogg voice decoding untested";
        // mkdtemp replaces the six X characters in place, so it needs a writable string that ends
        // with them.
        std::string pattern = (fs::temp_directory_path() / "orv-oggvoice-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // The tone for `toneFrames`, then silence to `frames`, through oggenc.
    std::vector<uint8_t> encode(int channels, int rate, size_t frames, size_t toneFrames) {
        PcmSound sound = test::testTone(channels, rate, frames, 12000.0);
        std::fill(sound.samples.begin() + static_cast<std::ptrdiff_t>(toneFrames * channels), sound.samples.end(), 0);
        const std::string wav = (dir_ / "voice.wav").string();
        const std::string ogg = (dir_ / "voice.ogg").string();
        tool::writeWav(wav, sound);
        const std::string command = "oggenc -Q -q 4 -o " + ogg + " " + wav;
        // The ASSERT macros cannot be used in a function that returns a value, so a failed run is
        // recorded here and the function goes on.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        // The tests compare the decoded voice with this copy, which includes the silent tail.
        source_ = sound;
        auto bytes = readWholeFile(ogg);
        return bytes ? *bytes : std::vector<uint8_t>{};
    }

    fs::path dir_;
    PcmSound source_;
};

// Normalised correlation of the first `count` samples, which both vectors must have. Vorbis is
// lossy, so exact comparison would fail; a result near 1 means the same waveform, whatever its
// volume. If one side is silent the result is NaN, which fails the EXPECT_GT of the callers.
double correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t count) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < count; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

TEST_F(OggVoiceFileTest, ALongVoiceDecodesWholeAndLosesItsSilentTail) {
    const auto ogg = encode(1, 22050, 22050, 11025);  // half a second of tone, then silence
    std::string error;
    auto voice = decodeOggVoice(ogg, &error);
    ASSERT_TRUE(voice) << error;
    EXPECT_EQ(voice->channels, 1);
    EXPECT_EQ(voice->sampleRate, 22050);
    const size_t fullBytes = 22050 * 2;
    EXPECT_LT(voice->byteLength(), fullBytes) << "the silent tail was kept";
    EXPECT_GE(voice->byteLength(), fullBytes / 2);
    // These 10000 samples lie within the 11025 samples of tone, and a voice trimmed to half its
    // length still has them.
    EXPECT_GT(correlation(voice->samples, source_.samples, 10000), 0.95);
    const auto& s = voice->samples;
    const bool endsOnSound = s[s.size() - 1] != 0 || s[s.size() - 2] != 0;
    EXPECT_TRUE(endsOnSound || voice->byteLength() == fullBytes / 2) << "a zero word was left at the end";
}

TEST_F(OggVoiceFileTest, AShortStereoVoiceKeepsEveryFrame) {
    const auto ogg = encode(2, 44100, 4410, 2205);  // 17640 bytes of PCM, under the trim threshold
    std::string error;
    auto voice = decodeOggVoice(ogg, &error);
    ASSERT_TRUE(voice) << error;
    EXPECT_EQ(voice->channels, 2);
    EXPECT_EQ(voice->sampleRate, 44100);
    EXPECT_EQ(voice->samples.size(), 4410u * 2);
    // The 4000 interleaved samples are 2000 frames, within the 2205 frames of tone.
    EXPECT_GT(correlation(voice->samples, source_.samples, 4000), 0.9);
}

TEST_F(OggVoiceFileTest, DamagedStreamsFailOrDecodeWithoutHarm) {
    const auto ogg = encode(1, 22050, 8000, 8000);
    // The slice of the first 60 bytes below needs a stream at least that long.
    ASSERT_GT(ogg.size(), 200u);
    const std::vector<std::vector<uint8_t>> refused = {
        {},
        {'O', 'g', 'g', 'S', 0, 2, 0, 0},
        std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60),
        std::vector<uint8_t>(4096, 0x5A),
    };
    for (const auto& bytes : refused) {
        // A new string for each input, so a message left by the previous one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(decodeOggVoice(bytes, &error)) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty());
    }
    // Cut or scrambled audio pages may still decode in part; they must not crash.
    std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 2));
    decodeOggVoice(cut);
    std::vector<uint8_t> scrambled = ogg;
    for (size_t i = ogg.size() / 3; i < ogg.size(); i += 7) scrambled[i] ^= 0x5A;
    decodeOggVoice(scrambled);
}

}  // namespace
}  // namespace orv
