// The music stream and the music requests, on the headless output and its virtual clock.
#include <gtest/gtest.h>

#include "sound/SoundCommands.h"
#include "sound/SoundGame.h"
#include "sound/WadyMusicReader.h"

namespace orv::test {
namespace {

constexpr int Rate = 8000;  // 8 frames a millisecond: the mix lines up with the clock exactly

// A mono tone of the given length. The loop start is turned into frames, so 2000 ms becomes 16000.
std::vector<uint8_t> track(int ms, int loopStartMs) {
    return tool::encodeMusic(testTone(1, Rate, static_cast<size_t>(Rate) * ms / 1000, 12000.0),
                             static_cast<int64_t>(Rate) * loopStartMs / 1000, "track");
}

// The track as the stream must play it: one second after another, looping.
std::vector<int16_t> renderTrack(const std::vector<uint8_t>& entry, int seconds) {
    // Decodes the entry with the reader alone, with no stream or channel, which gives an
    // independent reference for the mix.
    MemoryMusicSource source(entry);
    WadyMusicReader reader;
    // EXPECT and not ASSERT, because gtest's fatal checks work only in functions that return void.
    EXPECT_TRUE(reader.open(source, 0, static_cast<int64_t>(entry.size())));
    // One block is one second of samples. The blocks must be decoded in order, as the reader
    // carries its place in the track from one call to the next.
    std::vector<int16_t> samples(static_cast<size_t>(seconds) * reader.blockSamples());
    for (int second = 0; second < seconds; ++second)
        reader.decodeBlock(std::span<int16_t>(samples).subspan(second * reader.blockSamples(), reader.blockSamples()));
    return samples;
}

std::vector<std::string> musicLog(const Engine& e) {
    std::vector<std::string> entries;
    for (const std::string& entry : e.Log)
        if (entry.starts_with("music ")) entries.push_back(entry);
    return entries;
}

TEST(MusicStreamTest, TheStreamPlaysTheTrackAndLoopsSeamlessly) {
    struct Case {
        const char* name;
        int lengthMs;
        int loopStartMs;
    };
    // Over 12 seconds the first track reaches its end at 5500 ms and, 3500 ms of loop later, at
    // 9000. The second reaches it at 5000 and 10000, where the end falls exactly between two
    // blocks.
    const Case cases[] = {
        {"a loop start inside the data", 5500, 2000},
        {"whole seconds of data, looping from the start", 5000, 0},
    };
    for (const auto& row : cases) {
        TestGame game(Scripts{{"main", "=\n"}});
        const std::vector<uint8_t> entry = track(row.lengthMs, row.loopStartMs);
        writeSoundArchive(game, "qv_bgm.kvt", {{"M01", entry}});
        EngineRun run(game);
        run.passes(1);
        Engine& e = *run.engine;
        e.settings.Vol3 = 0;  // full level: the mix is the decoded track itself
        // Started before the music, so that frame 0 of the mix is the track's first sample.
        run.platform.headlessAudio().startCapture(Rate);
        SetMusic(e, 1);
        ASSERT_TRUE(e.sound.music.buffer) << row.name;
        run.runMs(12000);  // past the data's end twice; the main loop's timer refills

        const std::vector<int16_t>& mix = run.platform.headlessAudio().capture();
        const std::vector<int16_t> expected = renderTrack(entry, 12);
        // Two sides for each mono frame. The exact size also shows that the capture covers the 12
        // seconds to the frame.
        ASSERT_EQ(mix.size(), 2 * expected.size()) << row.name;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(mix[2 * i], expected[i]) << row.name << ": frame " << i;
            ASSERT_EQ(mix[2 * i + 1], expected[i]) << row.name << ": frame " << i;
        }
        // Where the data ends, the loop start follows with the decoder values of its first pass.
        const size_t seam = static_cast<size_t>(Rate) * row.lengthMs / 1000;
        const size_t loopStart = static_cast<size_t>(Rate) * row.loopStartMs / 1000;
        for (size_t k = 0; k < 2000; ++k)
            ASSERT_EQ(mix[2 * (seam + k)], mix[2 * (loopStart + k)]) << row.name << ": " << k << " frames past the seam";
        // Going round the loop is not a new start and adds no entry.
        EXPECT_EQ(musicLog(e), std::vector<std::string>{"music 1"}) << row.name;
        EXPECT_EQ(e.vars.S[5], 1) << row.name;
    }
}

TEST(MusicStreamTest, AFadeLowersTheMusicEachTickAndStopsItBelowMinus3000) {
    struct Case {
        const char* name;
        int32_t vol3;
        int32_t step;
        int stopTick;
    };
    // A fade begins one below Vol3 and stops at the first value under -3000. From -1000 by 500 it
    // begins at -1001, and the ticks give -1501, -2001, -2501 and then -3001, so it stops on tick
    // 4. Without that extra 1, tick 4 would land on -3000 exactly and not stop.
    const Case cases[] = {
        {"from -1800 by 100: -1801, then -1901 .. -2901, stopped at -3001", -1800, 100, 12},
        {"from -1000 by 500", -1000, 500, 4},
        {"from full level by 3000 stops on the first tick", 0, 3000, 1},
    };
    TestGame game(Scripts{{"main", "=\n"}});
    writeSoundArchive(game, "qv_bgm.kvt", {{"M01", track(4500, 1000)}});
    for (const auto& row : cases) {
        EngineRun run(game);
        run.passes(1);
        Engine& e = *run.engine;
        e.settings.Vol3 = row.vol3;
        SetMusic(e, 1);
        // A negative number asks for a fade by that step. Both track variables are cleared at
        // once, although the music is still heard for the ticks that follow.
        SetMusic(e, -row.step);
        EXPECT_EQ(e.vars.S[3], 0) << row.name;
        EXPECT_EQ(e.vars.S[5], 0) << row.name;
        // Checks each tick before the last, so a fade that stops too early fails as well.
        for (int tick = 1; tick < row.stopTick; ++tick) {
            soundTick(e);
            ASSERT_TRUE(e.sound.music.buffer) << row.name << ": tick " << tick;
            EXPECT_EQ(e.sound.music.buffer->volume(), row.vol3 - 1 - tick * row.step) << row.name << ": tick " << tick;
        }
        soundTick(e);
        EXPECT_FALSE(e.sound.music.buffer) << row.name;
        EXPECT_FALSE(e.sound.stream.file.isOpen()) << row.name;
        // Set back to 0, a value that a running fade does not hold, since it starts at -1 or
        // lower.
        EXPECT_EQ(e.sound.stream.fadeVolume, 0) << row.name;
        EXPECT_EQ(run.platform.headlessAudio().liveBufferCount(), 0) << row.name;
    }
}

TEST(MusicStreamTest, MusicRequestsFollowTheSwitchAndDoNotRestartTheSameTrack) {
    TestGame game(Scripts{{"main", "=\n"}});
    writeSoundArchive(game, "qv_bgm.kvt", {{"M03", track(4500, 0)}, {"M05", track(4500, 0)}});
    EngineRun run(game);
    run.passes(1);
    Engine& e = *run.engine;

    SetMusic(e, 5);
    // Kept only to compare addresses: the same buffer afterwards means that the second request
    // left the music alone.
    const AudioBuffer* playing = e.sound.music.buffer.get();
    ASSERT_TRUE(playing);
    SetMusic(e, 5);
    EXPECT_EQ(e.sound.music.buffer.get(), playing) << "the same number restarted the music";
    SetMusic(e, 0);
    EXPECT_FALSE(e.sound.music.buffer) << "0 stops at once";

    SetMusic(e, 7);  // no such track: nothing plays, but it is what the script asked for
    EXPECT_FALSE(e.sound.music.buffer);
    // S005 takes the number even when the track is missing.
    EXPECT_EQ(e.vars.S[5], 7);

    e.settings.BgmEnabled = false;
    // With music switched off the request is kept in S003, while S005 stays 0. That is how
    // applyMusicSwitch can start track 3 later without the script asking again.
    SetMusic(e, 3);
    EXPECT_EQ(e.vars.S[3], 3);
    EXPECT_EQ(e.vars.S[5], 0);
    EXPECT_FALSE(e.sound.music.buffer);
    e.settings.BgmEnabled = true;
    applyMusicSwitch(e);
    EXPECT_TRUE(e.sound.music.buffer);
    EXPECT_EQ(e.vars.S[5], 3);
    // Neither the repeated 5 nor the missing 7 is logged; only real starts are.
    EXPECT_EQ(musicLog(e), (std::vector<std::string>{"music 5", "music 3"}));
}

TEST(MusicStreamTest, AStartWhileTheWindowIsInactiveWaitsForIt) {
    struct Case {
        const char* name;
        const char* script;
        bool starts;
    };
    const Case cases[] = {
        {"the track starts a few ticks after the window is active again", "*music 2\n=\n", true},
        {"a stop asked for meanwhile cancels the start", "*music 2\n*music 0\n=\n", false},
    };
    for (const auto& row : cases) {
        TestGame game(Scripts{{"main", row.script}});
        writeSoundArchive(game, "qv_bgm.kvt", {{"M02", track(4500, 0)}});
        // The window is inactive from the start until 2000 ms, so the script's *music command runs
        // while nothing may start.
        EngineRun run(game, "0 focus out\n2000 focus in\n");
        Engine& e = *run.engine;
        // Stops just short of the focus-in event; the next 10 ms reach it.
        run.runMs(1990);
        EXPECT_FALSE(e.sound.music.buffer) << row.name;
        EXPECT_EQ(musicLog(e), std::vector<std::string>{}) << row.name;
        run.runMs(10);
        // Ticks are counted from the return of the focus. The loop below gives up after ten of
        // them, as the cancelled start would otherwise keep it running for ever.
        const int32_t focusTick = e.loop.TickCount;
        while (!e.sound.music.buffer && e.loop.TickCount - focusTick <= 10) run.passes(1);
        EXPECT_EQ(static_cast<bool>(e.sound.music.buffer), row.starts) << row.name;
        if (row.starts) {
            // The countdown runs 3, 2, 1 and retries: at most three ticks.
            EXPECT_LE(e.loop.TickCount - focusTick, 3) << row.name;
            EXPECT_EQ(musicLog(e), std::vector<std::string>{"music 2"}) << row.name;
        }
    }
}

TEST(MusicStreamTest, AnAnimationStreamReplacesTheMusicAndAFadeGoesOn) {
    TestGame game(Scripts{{"main", "=\n"}});
    writeSoundArchive(game, "qv_bgm.kvt", {{"M01", track(4500, 0)}});
    EngineRun run(game);
    run.passes(1);
    Engine& e = *run.engine;
    // The animation's stream holds its "WADY" header after 100 bytes of frames.
    std::vector<uint8_t> animation(100, 0xAB);
    const std::vector<uint8_t> music = track(4500, 1000);
    animation.insert(animation.end(), music.begin(), music.end());
    // The whole stream, filler included; the offset given to startAnimationMusic says where the
    // music's header is.
    MemoryMusicSource source(animation);

    // Offset 0 points at the filler bytes and not at the header, so the start must fail and leave
    // no buffer.
    EXPECT_FALSE(startAnimationMusic(e, source, 0)) << "a wrong header must not play";
    EXPECT_FALSE(e.sound.music.buffer);

    // Puts archive music in the stream first, so that the animation has something to replace.
    SetMusic(e, 1);
    ASSERT_TRUE(e.sound.stream.file.isOpen());
    // Changed after the archive music started, so the check on the volume below shows that the
    // animation's buffer takes the current level.
    e.settings.Vol3 = -1800;
    ASSERT_TRUE(startAnimationMusic(e, source, 100));
    EXPECT_FALSE(e.sound.stream.file.isOpen()) << "the archive's music is closed first";
    EXPECT_EQ(e.sound.music.buffer->volume(), -1800);
    // Enough ticks to show that the music goes on with the archive's file closed.
    for (int tick = 0; tick < 30; ++tick) soundTick(e);  // refills from the animation's stream
    EXPECT_TRUE(e.sound.music.buffer->isPlaying());
    stopAnimationMusic(e);
    EXPECT_FALSE(e.sound.music.buffer);

    // A fade asked for before the animation starts goes on with the animation's music:
    // from -1800 by 1000, -1801, then -2801, then below -3000.
    SetMusic(e, -1000);
    // No music was playing when the fade was asked for, so the request has to outlast the silence
    // and apply to this start.
    ASSERT_TRUE(startAnimationMusic(e, source, 100));
    soundTick(e);
    EXPECT_EQ(e.sound.music.buffer->volume(), -2801);
    // This step leads to -3801, below -3000, so the animation's music is released just as a faded
    // track is.
    soundTick(e);
    EXPECT_FALSE(e.sound.music.buffer);
}

}  // namespace
}  // namespace orv::test
