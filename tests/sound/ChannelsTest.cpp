// The channels and the sound commands, on the headless output and its virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/MainLoop.h"
#include "sound/OggVoice.h"
#include "sound/SoundCommands.h"
#include "sound/SoundGame.h"

namespace orv::test {
namespace {

// Voices are encoded and the mix is captured at this same rate, so their frames can be compared
// one for one.
constexpr int VoiceRate = 22050;
constexpr int EffectRate = 8000;

// A game with voices (when oggenc is there), one-shot and looping effects, and a take
// that exists only in a wave archive.
struct SoundTestGame {
    // Writes the archives before an EngineRun is made from the game. The names are chosen to
    // overlap: BOTH is a voice and an effect, and V001 has an X take.
    explicit SoundTestGame(const Scripts& scripts = Scripts{{"main", "=\n"}}) : game(scripts) {
        // Half a second of tone, 11025 frames. The result is empty when oggenc is not there, and
        // then no voice archive is written.
        voice = oggVoice(testTone(1, VoiceRate, VoiceRate / 2, 12000.0));
        if (voice) writeSoundArchive(game, "qv_ogg1.kvt", {{"BOTH", *voice}, {"V001", *voice}});
        // Three bytes that are no sound: the tests need this take to be found by name, not to be
        // heard.
        writeSoundArchive(game, "qv_wav1.kvt", {{"V001X", {1, 2, 3}}});
        // 200 ms long; the waiting and looping tests rely on this length.
        const std::vector<uint8_t> shortEffect = effectEntry(levelSound(3000, EffectRate, 200));
        writeSoundArchive(game, "qv_se0.kvt",
                          {{"BOTH", shortEffect}, {"SE01", shortEffect}, {"SAMPLECV", shortEffect},
                           {"SEH2_A", shortEffect}, {"SEH7_A", shortEffect}, {"BROKEN", {'N', 'O', 'P', 'E'}}});
        // The _A and _B pair differs in the eleventh character, the one that the category level
        // changes.
        writeSoundArchive(game, "qv_se2.kvt",
                          {{"LOOP1", shortEffect}, {"SEH4RAIN1_A", shortEffect}, {"SEH4RAIN1_B", shortEffect}});
    }
    TestGame game;
    // Empty without oggenc. Tests that need a voice must check it first and skip.
    std::optional<std::vector<uint8_t>> voice;
};

// A channel that was never started or was released has no buffer and counts as silent.
bool playing(const SoundChannel& channel) { return channel.buffer && channel.buffer->isPlaying(); }

// The log's sound entries, in order.
std::vector<std::string> soundLog(const Engine& e) {
    std::vector<std::string> entries;
    for (const std::string& entry : e.Log)
        if (entry.starts_with("play ") || entry.starts_with("music ")) entries.push_back(entry);
    return entries;
}

// The one channel expected to sound; the other two must then be silent.
enum class Where { Nothing, Voice, Effect, Loop };

// One request for a sound and all that it may change: the channel, the return value, the log and
// the name of the loop.
struct RouteCase {
    const char* name;
    std::function<int(Engine&)> action;  // returns what PlaySound returned (0 for commands)
    std::function<void(Settings&)> settings;
    // True sends the window a focus-out event at time 0, before the sound is asked for.
    bool inactive;
    Where where;
    int result;
    // The log keeps the name as it was asked for, in its own case; null means that nothing may be
    // logged.
    const char* logged;  // the sound log's one entry, or nothing
    // The loop's name as stored: PlaySound keeps the given case, while the commands store it in
    // upper case, so loop1 becomes LOOP1.
    const char* loopName;
    // Such a row is left out when no voice could be encoded.
    bool needsVoice;
};

TEST(ChannelsTest, WhereASoundPlays) {
    auto play = [](const char* name) { return [name](Engine& e) { return PlaySound(e, name); }; };
    auto se = [](const char* name) { return [name](Engine& e) { commandSe(e, name); return 0; }; };
    auto seloop = [](const char* name) { return [name](Engine& e) { commandSeloop(e, name); return 0; }; };
    auto keep = [](Settings&) {};
    // The results tell two kinds of silence apart. A name that is not found returns 1, and so does
    // an effect while effects are off. An entry that does not decode, or a start in the
    // background, returns 0 with nothing playing and nothing logged.
    const RouteCase cases[] = {
        {"a voice comes before an effect of its name", play("both"), keep, false, Where::Voice, 0, "play voice both", "", true},
        {"with voices off the effect plays", play("both"), [](Settings& s) { s.Cv1 = false; }, false, Where::Effect, 0,
         "play se both", "", false},
        {"with effects off a voice still plays", play("V001"), [](Settings& s) { s.SeEnabled = false; }, false,
         Where::Voice, 0, "play voice V001", "", true},
        {"with effects off an effect is not found", play("SE01"), [](Settings& s) { s.SeEnabled = false; }, false,
         Where::Nothing, 1, nullptr, "", false},
        {"a name no archive holds", play("NOSUCH"), keep, false, Where::Nothing, 1, nullptr, "", false},
        {"an effect that does not decode plays nothing", play("broken"), keep, false, Where::Nothing, 0, nullptr, "", false},
        {"the looping archive loops and names the loop", play("loop1"), keep, false, Where::Loop, 0, "play loop loop1",
         "loop1", false},
        {"se of a looping-archive name loops", se("loop1"), keep, false, Where::Loop, 0, "play loop loop1", "LOOP1", false},
        {"seloop of an effect-archive name plays once", seloop("se01"), keep, false, Where::Effect, 0, "play se se01", "",
         false},
        {"a category switched off plays nothing", se("seh2_a"), [](Settings& s) { s.SeCategory[2] = false; }, false,
         Where::Nothing, 0, nullptr, "", false},
        {"digit 7 is no category", se("SEH7_A"), [](Settings& s) { s.SeCategory.fill(false); }, false, Where::Effect, 0,
         "play se SEH7_A", "", false},
        {"the category-4 level raises the eleventh character", seloop("seh4rain1_a"),
         [](Settings& s) { s.SeLevel[0] = 1; }, false, Where::Loop, 0, "play loop seh4rain1_a", "SEH4RAIN1_B", false},
        {"in the background nothing starts", play("SE01"), keep, true, Where::Nothing, 0, nullptr, "", false},
        {"in the background the sample voice still plays", play("samplecv"), keep, true, Where::Effect, 0,
         "play se samplecv", "", false},
    };
    SoundTestGame fixture;
    for (const auto& row : cases) {
        if (row.needsVoice && !fixture.voice) continue;
        // A new engine for each row, so no channel, log entry or setting carries over from the row
        // before.
        EngineRun run(fixture.game, row.inactive ? "0 focus out\n" : "");
        run.passes(1);
        Engine& e = *run.engine;
        // Changed only after the start-up pass and just before the action, so the sound code must
        // read the settings when the sound is asked for.
        row.settings(e.settings);
        EXPECT_EQ(row.action(e), row.result) << row.name;
        SoundState& s = e.sound;
        EXPECT_EQ(playing(s.voice), row.where == Where::Voice) << row.name;
        EXPECT_EQ(playing(s.effect), row.where == Where::Effect) << row.name;
        EXPECT_EQ(playing(s.loop), row.where == Where::Loop) << row.name;
        std::vector<std::string> expectedLog;
        if (row.logged) expectedLog.push_back(row.logged);
        EXPECT_EQ(soundLog(e), expectedLog) << row.name;
        EXPECT_EQ(s.LoopEffectName, row.loopName) << row.name;
    }
    // Skips at the end and not at the start, so the rows without voices are still checked on a
    // machine without oggenc.
    if (!fixture.voice) GTEST_SKIP() << "the voice rows: " << NoOggencMessage;
}

TEST(ChannelsTest, AVoicePlaysItsSamplesAndEndsAfterItsLength) {
    SoundTestGame fixture;
    if (!fixture.voice) GTEST_SKIP() << NoOggencMessage;
    const PcmSound decoded = *decodeOggVoice(*fixture.voice);
    const size_t frames = decoded.samples.size();
    // Rounded up to whole milliseconds, so the voice has surely ended by then: 11025 frames give
    // 500 ms and 11026 would give 501.
    const uint32_t lengthMs = static_cast<uint32_t>((frames * 1000 + VoiceRate - 1) / VoiceRate);
    EngineRun run(fixture.game);
    Engine& e = *run.engine;
    run.passes(1);
    // Must come before the voice starts, or frame 0 of the mix would not be the voice's first
    // sample.
    run.platform.headlessAudio().startCapture(VoiceRate);
    ASSERT_EQ(PlaySound(e, "V001"), 0);
    // Sleeping moves the virtual clock directly, with no pass of the main loop in between, so the
    // end can be tested to the millisecond.
    run.platform.sleepMs(lengthMs - 1);
    EXPECT_TRUE(IsVoicePlaying(e)) << "a millisecond before its end";
    run.platform.sleepMs(1);
    EXPECT_FALSE(IsVoicePlaying(e)) << "at its end, " << lengthMs << " ms";
    // Captures a little past the end, so that the silent frame checked last is there to read.
    run.platform.sleepMs(10);
    // At full level the mix is the decoded voice, sample for sample, on both sides.
    const std::vector<int16_t>& mix = run.platform.headlessAudio().capture();
    // The mix holds a left and a right sample for each frame, hence twice the mono voice's count.
    ASSERT_GE(mix.size(), 2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        ASSERT_EQ(mix[2 * i], decoded.samples[i]) << "frame " << i;
        ASSERT_EQ(mix[2 * i + 1], decoded.samples[i]) << "frame " << i;
    }
    EXPECT_EQ(mix[2 * frames], 0);

    // A new voice replaces the old; StopVoice releases it.
    PlaySound(e, "V001");
    PlaySound(e, "V001");
    // Two starts but one live buffer: the second start released the first one's buffer.
    EXPECT_EQ(run.platform.headlessAudio().liveBufferCount(), 1);
    StopVoice(e);
    EXPECT_FALSE(e.sound.voice.buffer);
    EXPECT_EQ(run.platform.headlessAudio().liveBufferCount(), 0);
}

TEST(ChannelsTest, ALoopingEffectLoopsUntilSeoff) {
    SoundTestGame fixture(Scripts{{"main", "*se loop1\n*sleep 3000\n*seoff\n=\n"}});
    EngineRun run(fixture.game);
    // Still inside the script's sleep of 3000 ms, but many times the effect's length, so an effect
    // played once would be long over.
    run.runMs(2500);  // the effect is 200 ms long
    Engine& e = *run.engine;
    EXPECT_TRUE(playing(e.sound.loop));
    EXPECT_EQ(e.sound.LoopEffectName, "LOOP1");
    // Takes the clock to 3500 ms, past the sleep, so *seoff has run.
    run.runMs(1000);
    EXPECT_FALSE(e.sound.loop.buffer);
    EXPECT_EQ(e.sound.LoopEffectName, "");
    // The repeats add no entries; only the start is logged.
    EXPECT_EQ(soundLog(e), std::vector<std::string>{"play loop loop1"});
}

TEST(ChannelsTest, VoiceCommandKeepsTheListTheLastVoiceAndTheBacklogLine) {
    struct Case {
        const char* name;
        int32_t renamed;  // S006
        const char* argument;
        const char* expected;
    };
    // An X take is used only if an archive holds it. V002 is in no archive at all, yet its name is
    // still recorded everywhere, so the records do not depend on the voice being heard.
    const Case cases[] = {
        {"the default take", 0, "V001", "V001"},
        {"a renamed hero takes the X voice", 1, "V001", "V001X"},
        {"without an X take the voice stays", 1, "V002", "V002"},
    };
    SoundTestGame fixture;
    for (const auto& row : cases) {
        EngineRun run(fixture.game);
        run.passes(1);
        Engine& e = *run.engine;
        e.vars.S[6] = row.renamed;
        // A voice already on the page shows that the command appends to the list and does not
        // replace it.
        e.script.PageVoiceList = "V000 ";
        commandVoice(e, row.argument);
        EXPECT_EQ(e.script.PageVoiceList, std::string("V000 ") + row.expected + " ") << row.name;
        EXPECT_EQ(e.script.LastVoiceName, row.expected) << row.name;
        // The @ marks a backlog line that names a voice and not text.
        EXPECT_EQ(run.backlog(), std::vector<std::string>{std::string("@") + row.expected}) << row.name;
    }
}

TEST(ChannelsTest, SoundsStartedByTheScriptAreLogged) {
    SoundTestGame fixture(Scripts{{"main", "*voice V001\n*se se01\n*seloop Loop1\n*music 1\n=\n"}});
    if (!fixture.voice) GTEST_SKIP() << NoOggencMessage;
    // The music archive must be in the game before the EngineRun below starts it.
    writeSoundArchive(fixture.game, "qv_bgm.kvt",
                      {{"M01", tool::encodeMusic(levelSound(100, EffectRate, 4500), 0, "music")}});
    EngineRun run(fixture.game);
    run.runMs(500);
    // The entries keep the script's order and spelling, so Loop1 stays in mixed case.
    EXPECT_EQ(soundLog(*run.engine),
              (std::vector<std::string>{"play voice V001", "play se se01", "play loop Loop1", "music 1"}));
}

TEST(ChannelsTest, WaitVoiceEndWaitsForTheVoiceAndEffectChannelsOnly) {
    struct Case {
        const char* name;
        const char* sound;
        int devices;
        uint32_t waitsAtLeastMs;  // 0: the script goes on within a tick or two
    };
    const Case cases[] = {
        {"an effect holds the script until it ends", "*se se01", 1, 200},
        {"a looping effect does not hold it", "*se loop1", 1, 0},
        {"without sound devices nothing waits", "*se se01", 0, 0},
    };
    for (const auto& row : cases) {
        // The sound is part of the script, so each row needs a game of its own.
        SoundTestGame fixture(Scripts{{"main", std::string(row.sound) + "\n*wait_v_end\n!V001=1\n=\n"}});
        EngineRun run(fixture.game);
        // The device note is taken when the output opens, as at start-up.
        shutdownSound(*run.engine);
        // Has to stand between the shut-down and the reopening, or the output would still go by
        // the old count.
        run.platform.headlessAudio().setDeviceCount(row.devices);
        createSoundOutput(*run.engine);
        // The loop below gives up after 2000 ms, so a script that is held for good fails the check
        // on V001 and does not hang the test.
        const uint32_t start = run.platform.tickMs();
        while (run.engine->vars.V[1] == 0 && run.platform.tickMs() - start < 2000) run.passes(1);
        const uint32_t waited = run.platform.tickMs() - start;
        EXPECT_EQ(run.engine->vars.V[1], 1) << row.name;
        if (row.waitsAtLeastMs != 0) {
            EXPECT_GE(waited, row.waitsAtLeastMs) << row.name;
            // Allows 200 ms for the passes around the wait: an effect of 200 ms must hold the
            // script for less than 400.
            EXPECT_LT(waited, row.waitsAtLeastMs + 200) << row.name;
        } else {
            // Less than the effect's 200 ms, so waiting for even one round of the loop would fail.
            EXPECT_LT(waited, 150u) << row.name;
        }
    }
}

TEST(ChannelsTest, VolumesFollowTheSettingsAndMuteSilencesTheOutput) {
    SoundTestGame fixture;
    EngineRun run(fixture.game);
    run.passes(1);
    Engine& e = *run.engine;
    PlaySound(e, "SE01");
    PlaySound(e, "LOOP1");
    // Written while both sounds play, and setMasterVolume is the only call after it: that call
    // must bring the new level to the running buffers too.
    e.settings.Vol2 = -2500;
    setMasterVolume(e, -300);
    EXPECT_EQ(e.sound.effect.buffer->volume(), -2500);
    EXPECT_EQ(e.sound.loop.buffer->volume(), -2500);
    HeadlessAudio& audio = run.platform.headlessAudio();
    EXPECT_EQ(audio.outputVolume(), -300);
    setSoundMuted(e, true);
    EXPECT_EQ(audio.outputVolume(), SilentVolume);
    soundTick(e);  // the tick re-applies the master volume only when not muted
    EXPECT_EQ(audio.outputVolume(), SilentVolume);
    // The master level of -300 was kept while muted and comes back without being set again.
    setSoundMuted(e, false);
    EXPECT_EQ(audio.outputVolume(), -300);
}

TEST(ChannelsTest, WithoutAnOutputTheGameRunsSilently) {
    SoundTestGame fixture(Scripts{{"main", "*voice V001\n*se se01\n*se loop1\n*music 1\n*wait_v_end\n!V001=1\n"
                                           "*seoff\n*music -50\n=\n"}});
    writeSoundArchive(fixture.game, "qv_bgm.kvt",
                      {{"M01", tool::encodeMusic(levelSound(100, EffectRate, 4500), 0, "music")}});
    EngineRun run(fixture.game);
    Engine& e = *run.engine;
    shutdownSound(e);
    // The order matters: the old output is closed, audio is switched off, and only then does
    // createSoundOutput try and fail.
    run.platform.setAudioEnabled(false);
    createSoundOutput(e);
    ASSERT_FALSE(e.sound.SoundAvailable);
    run.runMs(1000);
    EXPECT_EQ(e.vars.V[1], 1) << "wait_v_end must not hold a silent game";
    EXPECT_EQ(soundLog(e), std::vector<std::string>{});
    // The voice is remembered even though it could not be heard.
    EXPECT_EQ(e.script.LastVoiceName, "V001");
    // The fade request *music -50 clears the requested track even with no music to fade.
    EXPECT_EQ(e.vars.S[3], 0);
    // 0 and not 1: a missing output is not reported as a missing sound.
    EXPECT_EQ(PlaySound(e, "SE01"), 0);
    // From here on there are no buffers to work on; the calls pass by returning normally.
    StopAllChannels(e);
    ApplyVolumes(e);
    replayLastVoice(e);
    EXPECT_FALSE(IsVoicePlaying(e));
}

}  // namespace
}  // namespace orv::test
