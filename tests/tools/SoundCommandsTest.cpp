// Runs the built orvante-tool's sound subcommands and build-game's sound stage on
// sources made in a temporary directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../sound/SoundFixtures.h"
#include "archive/ArchiveIndex.h"
#include "platform/Files.h"
#include "sound/OggVoice.h"
#include "sound/WadyDecoder.h"
#include "sound/WadyMusicReader.h"
#include "tools/ToolGame.h"
#include "tools/WadyEncoder.h"
#include "tools/WavFile.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The status stays -1 when the tool did not exit by itself, so no expected exit code can match it.
struct ToolRun {
    int status = -1;
    std::string err;
};

class SoundCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's inside the string it is given, so the pattern has to be a
        // mutable local. Each test gets a fresh directory and can reuse file names freely.
        std::string pattern = (fs::temp_directory_path() / "orv-soundcmd-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        fs::create_directories(dir_ / "config");
        writeText("src/scripts/main.txt", "hello\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& relative) const { return (dir_ / relative).string(); }
    void writeText(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(path(relative)).parent_path());
        // A failed ASSERT returns from this helper only. The failure is recorded, but the calling
        // test goes on.
        ASSERT_TRUE(writeFileAtomic(path(relative), std::vector<uint8_t>(text.begin(), text.end())));
    }
    void writeSound(const std::string& relative, const PcmSound& sound) const {
        fs::create_directories(fs::path(path(relative)).parent_path());
        tool::writeWav(path(relative), sound);
    }
    PcmSound readSound(const std::string& relative) const { return tool::readWav(path(relative)); }

    // Arguments are joined with blanks: the temporary paths hold none.
    ToolRun run(const std::string& arguments) const {
        // Standard input is empty, so the tool cannot wait for a terminal. Each run overwrites the
        // same stderr file, which is why its text is copied into the result at once.
        const std::string command = std::string(ORVANTE_TOOL_BIN) + " " + arguments + " >/dev/null 2>" +
                                    path("stderr") + " </dev/null";
        const int raw = std::system(command.c_str());
        auto err = readWholeFile(path("stderr"));
        // std::system returns a wait status, not the exit code, so the code has to be taken out
        // with the macros.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err ? std::string(err->begin(), err->end()) : ""};
    }
    std::string game() const { return "--game " + path("game") + " --config-dir " + path("config"); }
    ToolRun buildGame() const { return run("build-game " + path("src") + " " + path("game")); }

    fs::path dir_;
};

TEST_F(SoundCommandsTest, EncodeWadyWritesEntriesTheDecodersRead) {
    const PcmSound tone = test::testTone(2, 22050, 5000);
    writeSound("tone.wav", tone);
    ASSERT_EQ(run("encode-wady --codec effect " + path("tone.wav") + " " + path("tone.se")).status, 0);
    auto effect = decodeEffect(*readWholeFile(path("tone.se")));
    ASSERT_TRUE(effect);
    // The file written by the tool and an encode made in this process must decode to the same
    // samples. Comparing with the tone itself would fail, since the codec is lossy.
    EXPECT_EQ(effect->samples, decodeEffect(tool::encodeEffect(tone, "x"))->samples);

    // The option counts frames while the header counts coded bytes, one for each channel's sample,
    // so 100 becomes 200 for this stereo tone.
    ASSERT_EQ(run("encode-wady --codec music --loop-start 100 " + path("tone.wav") + " " + path("tone.bgm")).status, 0);
    auto header = parseWadyHeader(*readWholeFile(path("tone.bgm")));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->loopStart, 200);  // in bytes: two per stereo frame
    EXPECT_LE(test::maxDifference(decodeAnimationSound(*readWholeFile(path("tone.bgm")))->samples, tone.samples), 600);
}

// Follows sources from their folders through build-game into the archives and out again through
// the sound and music commands. The three sounds differ in rate, and rain and track also differ
// from beep in channels, so a mix-up would show.
TEST_F(SoundCommandsTest, EffectsAndMusicPlayBackFromTheBuiltGame) {
    const PcmSound beep = test::testTone(1, 22050, 3000);
    const PcmSound rain = test::testTone(2, 11025, 2000);
    const PcmSound track = test::testTone(2, 8000, 16000);  // two seconds
    writeSound("src/effects/Beep.wav", beep);
    writeSound("src/effects/loop/rain.wav", rain);
    writeSound("src/music/01.wav", track);
    // The loop file holds the loop start in frames as text. Frame 4000 is half a second into the
    // track.
    writeText("src/music/01.loop", "4000\n");
    const ToolRun build = buildGame();
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_FALSE(fs::exists(path("game/qv_ogg1.kvt"))) << "an absent voices folder wrote an archive";

    struct Listed {
        const char* archive;
        const char* name;
    };
    // The folder picks the archive: effects go to qv_se0, effects/loop to qv_se2 and music to
    // qv_bgm. Names are stored in upper case without the extension, and the track number 01
    // becomes M01.
    for (const Listed& row : {Listed{"qv_se0.kvt", "BEEP"}, Listed{"qv_se2.kvt", "RAIN"}, Listed{"qv_bgm.kvt", "M01"}}) {
        ArchiveIndex index;
        ASSERT_TRUE(index.load(path(std::string("game/") + row.archive), IndexLayout::SizedName)) << row.archive;
        EXPECT_EQ(index.nameWidth(), 32) << row.archive;
        ASSERT_EQ(index.count(), 1) << row.archive;
        EXPECT_EQ(index.entry(0).name, row.name) << row.archive;
    }

    // The entry is stored as BEEP, so the lower-case argument also checks that the lookup ignores
    // case.
    ASSERT_EQ(run("sound " + game() + " beep " + path("beep.wav")).status, 0);
    EXPECT_EQ(readSound("beep.wav").samples, decodeEffect(tool::encodeEffect(beep, "x"))->samples);
    ASSERT_EQ(run("sound " + game() + " RAIN " + path("rain.wav")).status, 0);
    const PcmSound rainOut = readSound("rain.wav");
    EXPECT_EQ(rainOut.channels, 2);
    EXPECT_EQ(rainOut.sampleRate, 11025);
    EXPECT_EQ(rainOut.samples.size(), rain.samples.size());

    // Three and a half seconds: the two-second track, then from sample 4000 on.
    ASSERT_EQ(run("music " + game() + " 1 3.5 " + path("music.wav")).status, 0);
    const PcmSound music = readSound("music.wav");
    EXPECT_EQ(music.channels, 2);
    EXPECT_EQ(music.sampleRate, 8000);
    // 3.5 seconds at 8000 Hz are 28000 frames, and each stereo frame has two samples, 56000 in
    // all.
    ASSERT_EQ(music.samples.size(), 28000u * 2);
    // One pass of the track as the codec renders it: 16000 frames, or 32000 samples.
    const auto once = decodeAnimationSound(tool::encodeMusic(track, 4000, "x"))->samples;
    EXPECT_EQ(std::vector<int16_t>(music.samples.begin(), music.samples.begin() + 32000), once);
    // The remaining 24000 samples start at frame 4000, which is sample 8000 of the pass. 8000 +
    // 24000 is 32000, so the output stops exactly at the track's end, before a second jump back.
    EXPECT_EQ(std::vector<int16_t>(music.samples.begin() + 32000, music.samples.end()),
              std::vector<int16_t>(once.begin() + 8000, once.begin() + 8000 + 24000));
}

TEST_F(SoundCommandsTest, VoicesPlayFromTheVoiceArchiveBeforeEffects) {
    // GTEST_SKIP returns from the function it stands in, so it has to be in the test body and
    // ahead of the first oggenc call.
    if (!test::haveOggenc()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed; voice packing untested";
    writeSound("tone.wav", test::testTone(1, 16000, 16000));
    fs::create_directories(path("src/voices"));
    ASSERT_EQ(std::system(("oggenc -Q -o " + path("src/voices/Hello.ogg") + " " + path("tone.wav")).c_str()), 0);
    // The effect differs from the voice in channels, rate and length, so the checks below tell
    // which of the two was played.
    writeSound("src/effects/HELLO.wav", test::testTone(2, 22050, 100));  // loses to the voice
    ASSERT_EQ(buildGame().status, 0);
    ASSERT_EQ(run("sound " + game() + " hello " + path("hello.wav")).status, 0);
    const PcmSound voice = readSound("hello.wav");
    EXPECT_EQ(voice.channels, 1);
    EXPECT_EQ(voice.sampleRate, 16000);
    // The reference is the decoded Ogg file, not the tone, because Vorbis is lossy too.
    EXPECT_EQ(voice.samples, decodeOggVoice(*readWholeFile(path("src/voices/Hello.ogg")))->samples);
}

TEST_F(SoundCommandsTest, BadInputsNameTheFaultWriteNothingAndExitOne) {
    writeSound("good.wav", test::testTone(1, 8000, 100));
    std::vector<uint8_t> eightBit = tool::serializeWav(test::testTone(1, 8000, 100));
    // The RIFF header takes 12 bytes and the fmt chunk's tag and size 8 more. The bit depth is 14
    // bytes into that chunk: 12 + 8 + 14 = 34.
    eightBit[34] = 8;  // bits per sample
    ASSERT_TRUE(writeFileAtomic(path("eight.wav"), eightBit));
    // Only track 2 is built, so the music archive exists and asking for track 3 fails on the
    // entry, not on a lacking file.
    writeSound("src/music/02.wav", test::testTone(1, 8000, 8000));
    writeSound("src/effects/Beep.wav", test::testTone(1, 8000, 100));
    ASSERT_EQ(buildGame().status, 0);
    // A damaged effect beside the good one.
    std::vector<uint8_t> broken = tool::encodeEffect(test::testTone(1, 8000, 100), "x");
    // Byte 3 lies within the signature, so the entry is still found by name and fails only when it
    // is decoded.
    broken[3] = 'X';
    // Written after the build and straight into the archive, since the encoder would not produce
    // such an entry.
    tool::writeArchive(path("game/qv_se1.kvt"), IndexLayout::SizedName, 32, {{"BROKEN", broken}});

    struct Case {
        const char* name;
        std::string arguments;
        std::string output;
        std::string message;
    };
    // Each row has its own output name, so a file left by one row cannot make another fail. The
    // loop row uses 100 because good.wav has frames 0 to 99, which makes 100 the first value out
    // of range.
    const Case cases[] = {
        {"missing input", "encode-wady --codec effect " + path("none.wav") + " " + path("out1"), "out1",
         path("none.wav") + ": cannot read"},
        {"8-bit input", "encode-wady --codec music " + path("eight.wav") + " " + path("out2"), "out2",
         path("eight.wav") + ": only 16-bit PCM"},
        {"loop start past the end", "encode-wady --codec music --loop-start 100 " + path("good.wav") + " " + path("out3"),
         "out3", path("good.wav") + ": loop start 100"},
        {"unknown sound", "sound " + game() + " NOPE " + path("out4.wav"), "out4.wav", "NOPE: no such sound"},
        {"damaged effect", "sound " + game() + " broken " + path("out5.wav"), "out5.wav",
         "qv_se1.kvt: entry BROKEN: no WADY signature"},
        {"unknown music", "music " + game() + " 3 1 " + path("out6.wav"), "out6.wav", "no music entry M03"},
    };
    for (const auto& row : cases) {
        const ToolRun result = run(row.arguments);
        EXPECT_EQ(result.status, 1) << row.name << ": " << result.err;
        EXPECT_NE(result.err.find(row.message), std::string::npos) << row.name << ": " << result.err;
        // Exactly one newline means that the user sees a single line of error, with no usage text
        // after it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << row.name << ": " << result.err;
        EXPECT_FALSE(fs::exists(path(row.output))) << row.name;
    }
    // Wrong use of the command line is a usage error.
    EXPECT_EQ(run("encode-wady --codec effect --loop-start 5 " + path("good.wav") + " " + path("out7")).status, 2);
    // Status 2 marks a wrong command line, as opposed to 1 for input that cannot be used. Both of
    // these runs name out7, so one check afterwards covers them.
    EXPECT_EQ(run("encode-wady --codec opus " + path("good.wav") + " " + path("out7")).status, 2);
    EXPECT_FALSE(fs::exists(path("out7")));
}

TEST_F(SoundCommandsTest, BuildGameReportsSoundSourcesItCannotUse) {
    // An empty text means that the row's file is written as a valid wave, so that only its name is
    // at fault.
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"music named by no number", "src/music/intro.wav", "", "named by their positive number"},
        {"a loop file that is no number", "src/music/03.loop", "soon", "03.loop: expected one non-negative"},
        {"a voice that is no Ogg", "src/voices/v1.ogg", "not ogg", "v1.ogg: not an Ogg Vorbis stream"},
        {"an effect that is no wave", "src/effects/x.wav", "RIFF", "x.wav: not a RIFF WAVE file"},
    };
    for (const auto& row : cases) {
        // The rows share one source tree. Without clearing it, the bad file of an earlier row
        // would fail the later builds as well.
        fs::remove_all(path("src/music"));
        fs::remove_all(path("src/voices"));
        fs::remove_all(path("src/effects"));
        fs::remove_all(path("game"));
        // A good track 3 is there in each row. It gives 03.loop a track to belong to, and leaves
        // the row's own file as the only fault.
        writeSound("src/music/03.wav", test::testTone(1, 8000, 100));
        if (row.text.empty()) writeSound(row.file, test::testTone(1, 8000, 100));
        else writeText(row.file, row.text);
        const ToolRun build = buildGame();
        EXPECT_EQ(build.status, 1) << row.name;
        EXPECT_NE(build.err.find(row.message), std::string::npos) << row.name << ": " << build.err;
    }
}

}  // namespace
}  // namespace orv
