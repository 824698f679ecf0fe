// Animations from the animation archive: frames on the clock at their period, partial
// and hold frames, the quick form's enlargement, the cut by a click, and damaged entries.
#include <gtest/gtest.h>

#include "engine/MainLoop.h"
#include "graphics/Animation.h"
#include "graphics/AnimationEntry.h"
#include "graphics/MotionFixture.h"
#include "tools/WadyEncoder.h"

namespace orv::test {
namespace {

// Gives each frame its own colour to be recognised by: 0x102030 for frame 0, 0x253739 for frame 1.
// Up to frame 9, 0xCDEF81, no channel carries into the next.
uint32_t frameColour(int k) { return uint32_t(0x102030 + 0x151709 * k) & 0xFFFFFF; }

// Builds an animation of key frames only, kind 0 at offset 0, 0, each one solid colour over the
// whole size. JPEG does not keep colours exactly, so tests compare with shownColour, which decodes
// the same bytes, and not with frameColour.
tool::AnimationSource keyFrames(int count, int periodMs, int width = 40, int height = 30) {
    tool::AnimationSource source;
    source.periodMs = periodMs;
    source.width = width;
    source.height = height;
    for (int k = 0; k < count; ++k) source.frames.push_back({0, 0, 0, solidJpeg(width, height, frameColour(k))});
    return source;
}

// The colour of the frame's pixel at (x, y) as the decoder gives it.
uint32_t shownColour(const std::vector<uint8_t>& jpeg, int x = 0, int y = 0) { return colourAt(decodedJpeg(jpeg), x, y); }

TEST(Animation, FramesFollowTheirPeriodAndTheLastStaysInTheScreenBuffer) {
    tool::AnimationSource wave = keyFrames(10, 50);
    MotionRun m("*anim WAVE,100,60,0\n=\n", {{"WAVE", wave}});
    m.run.runMs(2000);
    std::vector<ShownFrame> frames = m.frames();
    ASSERT_GE(frames.size(), 10u);
    const uint32_t start = frames[0].timeMs;
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(frames[size_t(k)].timeMs - start, uint32_t(50 * k));
        EXPECT_EQ(colourAt(frames[size_t(k)].picture, 100, 60), shownColour(wave.frames[size_t(k)].jpeg));
        EXPECT_EQ(colourAt(frames[size_t(k)].picture, 99, 60), 0u) << "drawn outside its place";
    }
    EXPECT_EQ(frames.back().timeMs - start, 500u) << "the closing picture follows the last period";
    // The 40 x 30 frame placed at 100, 60 ends at column 139 and row 89; column 140 is the first
    // outside it.
    EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 139, 89), shownColour(wave.frames[9].jpeg));
    EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 140, 60), 0u);
    EXPECT_EQ(m.engine.vars.S[36], 0);
    EXPECT_FALSE(m.engine.loop.BusyEffect || m.engine.loop.EffectInterruptible || m.engine.loop.OverlayActive);
}

TEST(Animation, PartialFramesDrawAtTheirOffsetAndHoldFramesKeepThePicture) {
    tool::AnimationSource beam;
    beam.periodMs = 40;
    // Kind 0 is a key frame, kind 1 is drawn over the picture at its offset, and kind 2 is a hold
    // with no image that only takes up a period.
    beam.frames = {{0, 0, 0, solidJpeg(40, 40, 0x202020)},
                   {1, 10, 20, solidJpeg(8, 8, 0xF0F0F0)},
                   {2, 0, 0, {}},
                   {1, 24, 4, solidJpeg(8, 8, 0x0000F0)}};
    MotionRun m("*anim BEAM,0,0,0\n=\n", {{"BEAM", beam}});
    m.run.runMs(1000);
    std::vector<ShownFrame> frames = m.frames();
    ASSERT_EQ(frames.size(), 4u) << "three frames drawn, the hold draws nothing, then the closing picture";
    const uint32_t grey = shownColour(beam.frames[0].jpeg), light = shownColour(beam.frames[1].jpeg),
                   blue = shownColour(beam.frames[3].jpeg);
    EXPECT_EQ(colourAt(frames[1].picture, 12, 22), light);
    EXPECT_EQ(colourAt(frames[1].picture, 5, 5), grey);
    // The hold leaves no record, so index 2 is the fourth source frame, due after three periods of
    // 40 ms.
    EXPECT_EQ(frames[2].timeMs - frames[0].timeMs, 120u) << "the hold kept the picture for its period";
    EXPECT_EQ(colourAt(frames[2].picture, 26, 6), blue);
    // The closing picture is the key frame with every partial frame after it.
    for (const auto& [x, y, colour] : {std::tuple{12, 22, light}, {26, 6, blue}, {2, 2, grey}})
        EXPECT_EQ(colourAt(m.engine.ScreenBuffer, x, y), colour) << x << "," << y;
}

TEST(Animation, AClickCutsItOnlyWhenAllowed) {
    struct Row {
        const char* name;
        const char* cut;
        int shownBeforeEnd;  // refreshes, the closing picture not counted
        int s036;
    };
    // The animation starts at 30 ms, so its frames fall at 30, 80 and 130 ms, and the click at 130
    // ms cuts it after three. V001 is 0, so the expression gives 1 and allows the cut.
    for (const Row& row : {Row{"cut allowed", "1", 3, 1}, Row{"cut by an expression", "V001+1", 3, 1},
                           Row{"not allowed", "0", 10, 0}}) {
        SCOPED_TRACE(row.name);
        tool::AnimationSource wave = keyFrames(10, 50);
        // The script starts on the first pass; the animation starts on the second.
        MotionRun m(std::string("*anim WAVE,0,0,") + row.cut + "\n=\n", {{"WAVE", wave}}, {}, "130 click 5 5\n");
        m.run.runMs(2000);
        std::vector<ShownFrame> frames = m.frames();
        EXPECT_EQ(int(frames.size()) - 1, row.shownBeforeEnd);
        EXPECT_EQ(m.engine.vars.S[36], row.s036);
        EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 1, 1), shownColour(wave.frames[9].jpeg)) << "ends on its last picture";
        EXPECT_EQ(m.engine.loop.InterruptRequest, 0);
    }
}

TEST(Animation, QuickFormEnlargesItsFramesAndKeepsThemInTheScreenBuffer) {
    struct Row {
        int periodMs;
        std::vector<uint32_t> dueMs;  // frames 0..3 from the first
    };
    // Periods of 33 and 20 are plain milliseconds, but 15 gives steps of 66, 67 and 66 ms, so it
    // is not taken as 15 ms.
    for (const Row& row : {Row{33, {0, 33, 66, 99}}, Row{15, {0, 66, 133, 199}}, Row{20, {0, 20, 40, 60}}}) {
        SCOPED_TRACE(row.periodMs);
        tool::AnimationSource small = keyFrames(4, row.periodMs, 16, 12);
        MotionRun m("*animq SMALL,200,100,0\n=\n", {{"SMALL", small}});
        m.run.runMs(2000);
        std::vector<ShownFrame> frames = m.frames();
        ASSERT_EQ(frames.size(), 5u);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(frames[k].timeMs - frames[0].timeMs, row.dueMs[k]) << k;
        // The 16 x 12 frame becomes 32 x 24, so at 200, 100 it covers columns 200 to 231 and
        // column 232 must stay black. enlargeFrame serves as the reference here; its own
        // arithmetic is checked in the next test.
        Image last = decodedJpeg(small.frames[3].jpeg), enlarged(32, 24);
        enlargeFrame(last, enlarged);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(colourAt(m.engine.ScreenBuffer, 200 + x, 100 + y), colourAt(enlarged, x, y)) << x << "," << y;
        EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 232, 100), 0u) << "nothing beyond the enlarged frame";
        EXPECT_EQ(colourAt(m.engine.ScreenBuffer, 5, 5), 0u) << "the rest of the screen is as it was, not white";
    }
}

// Each new pixel is the mean of its neighbours, each halved before the sum; the last
// column and the last row repeat the ones before them.
TEST(Animation, EnlargementMatchesTheHalvedNeighbourMeans) {
    const int w = 5, h = 3;
    Image frame(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) frame.row(y)[3 * x + c] = uint8_t(37 * x + 91 * y + 53 * c + 7);
    Image enlarged(2 * w, 2 * h);
    enlargeFrame(frame, enlarged);
    auto f = [&](int x, int y, int c) { return int(frame.row(y)[3 * x + c]); };
    // Expected values on a row that has a source row of its own: an even column copies its source
    // pixel, an odd one averages two. Halving before adding drops a bit from each, so 7 and 9 give
    // 3 + 4 = 7, not 8.
    auto evenRow = [&](int X, int y, int c) {
        // In the 10 columns here, 8 and 9 repeat column 7, the mean of source columns 3 and 4.
        // Without this, column 9 would read source column 5, which does not exist.
        if (X >= 2 * w - 2) X = 2 * w - 3;
        return X % 2 == 0 ? f(X / 2, y, c) : (f(X / 2, y, c) >> 1) + (f(X / 2 + 1, y, c) >> 1);
    };
    auto expected = [&](int X, int Y, int c) {
        // Rows 4 and 5 of the 6 repeat rows 2 and 3 in the same way, as row 5 would need a fourth
        // source row.
        if (Y >= 2 * h - 2) Y -= 2;
        if (Y % 2 == 0) return evenRow(X, Y / 2, c);
        return (evenRow(X, Y / 2, c) >> 1) + (evenRow(X, Y / 2 + 1, c) >> 1);
    };
    for (int Y = 0; Y < 2 * h; ++Y)
        for (int X = 0; X < 2 * w; ++X)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(int(enlarged.row(Y)[3 * X + c]), expected(X, Y, c)) << X << "," << Y;
}

TEST(Animation, LateFramesSkipWholePeriodsAndCatchUpTheLatestKeyFrame) {
    struct StepRow {
        int64_t lateMs;
        int nextPos, skipped;
        uint32_t sleepMs;
    };
    // One period late or less skips nothing; beyond that, each whole period of lateness skips a
    // frame. The sleep is (skipped + 1) x 50 - late: 51 ms late gives 100 - 51 = 49, and 5 ms
    // early gives 50 + 5 = 55.
    for (const StepRow& row : {StepRow{0, 4, 0, 50}, StepRow{-5, 4, 0, 55}, StepRow{50, 4, 0, 0},
                               StepRow{51, 5, 1, 49}, StepRow{100, 6, 2, 50}, StepRow{175, 7, 3, 25}}) {
        SCOPED_TRACE(row.lateMs);
        FrameStep step = nextFrameStep(3, row.lateMs, 50);
        EXPECT_EQ(step.nextPos, row.nextPos);
        EXPECT_EQ(step.skipped, row.skipped);
        EXPECT_EQ(step.sleepMs, row.sleepMs);
    }
    auto frames = [](std::initializer_list<int16_t> kinds) {
        std::vector<AnimationFrame> list;
        for (int16_t kind : kinds) list.push_back({kind, 0, 0, 0, 0});
        return list;
    };
    // pos is the frame to be shown next, and skipped is how many just before it were passed over.
    // The search runs back from pos - 1 over those alone: with pos 4 and skipped 3 it sees holds
    // at 3 and 2, then the key frame at 1. It gives -1 when a partial frame comes first or no key
    // frame is among them.
    struct CatchRow {
        const char* name;
        std::vector<AnimationFrame> frames;
        int pos, skipped, expected;
    };
    for (const CatchRow& row : {CatchRow{"the latest of two keys", frames({0, 0, 0, 2}), 3, 3, 2},
                                CatchRow{"keys behind holds", frames({0, 0, 2, 2, 2}), 4, 3, 1},
                                CatchRow{"a partial frame stops the search", frames({0, 1, 2, 2}), 3, 2, -1},
                                CatchRow{"only the skipped frames count", frames({0, 2, 2, 2}), 3, 2, -1}}) {
        EXPECT_EQ(catchUpFrame(row.frames, row.pos, row.skipped), row.expected) << row.name;
    }
}

TEST(Animation, ADamagedEntryPlaysNothing) {
    auto bytesOf = [](const tool::AnimationSource& source) { return tool::encodeAnimationEntry(source); };
    // Overwrites four bytes with a little-endian 32-bit value, in a copy, so good stays whole for
    // the other rows.
    auto patched = [](std::vector<uint8_t> bytes, size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
        return bytes;
    };
    const std::vector<uint8_t> good = bytesOf(keyFrames(2, 50));
    const int64_t size = int64_t(good.size());
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        bool quick;
    };
    // Patches reach the count at 0, the period at 4, the size at 8 and 12, and the sound's offset
    // and size at 16 and 20. The frame tables start at 24: with two frames, the frame offsets lie
    // at 24 + 6 x 2 = 36 and the frame sizes at 24 + 10 x 2 = 44, four bytes each. A sound at 100
    // of size - 50 bytes ends 50 past the entry.
    std::vector<Row> rows = {
        {"no frames", patched(good, 0, 0), false},
        {"a negative count", patched(good, 0, -3), false},
        {"tables past the end", patched(good, 0, 100000), false},
        {"a period of 0", patched(good, 4, 0), false},
        {"a frame offset outside", patched(good, 24 + 6 * 2, int32_t(size)), false},
        {"a frame size past the end", patched(good, 24 + 10 * 2 + 4, int32_t(size)), false},
        {"a negative frame size", patched(good, 24 + 10 * 2, -1), false},
        {"a sound outside", patched(patched(good, 16, 100), 20, int32_t(size) - 50), false},
        {"a quick frame 1 wide", patched(good, 8, 1), true},
        {"a quick frame 1 high", patched(good, 12, 1), true},
        {"a quick frame wider than the picture area", patched(good, 8, 801), true},
        {"an unknown kind", [&] { auto b = good; b[24] = 7; return b; }(), false},
    };
    EXPECT_TRUE(readAnimationEntry(good, size, true));
    EXPECT_TRUE(readAnimationEntry(patched(good, 8, 1), size, false)) << "the full form ignores the size";
    for (const Row& row : rows) {
        std::string fault;
        EXPECT_FALSE(readAnimationEntry(row.bytes, int64_t(row.bytes.size()), row.quick, &fault)) << row.name;
        EXPECT_FALSE(fault.empty()) << row.name;
    }
    // In a game: nothing is drawn and the script goes on.
    TestGame game(Scripts{{"main", "*anim BROKEN,0,0,0\n!V001=5\n=\n"}});
    tool::writeArchive(game.dir + "/qv_anim.kvt", IndexLayout::SizedName, 32, {{"BROKEN", patched(good, 4, 0)}});
    EngineRun run(game);
    run.runMs(500);
    EXPECT_EQ(run.engine->vars.V[1], 5);
    EXPECT_FALSE(run.engine->loop.OverlayActive || run.engine->loop.BusyEffect);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// Stereo sound of one constant level. A level other than 0 lets a test measure how long it is
// heard by counting samples that are not 0.
PcmSound steadyTone(int16_t level, int frames) {
    PcmSound sound;
    sound.channels = 2;
    sound.sampleRate = 22050;
    sound.samples.assign(size_t(frames) * 2, level);
    return sound;
}

TEST(AnimationSound, AShortSoundPlaysWholeAndStopsWithTheAnimation) {
    tool::AnimationSource wave = keyFrames(6, 50);
    wave.sound = tool::encodeMusic(steadyTone(6000, 22050), 0, "tone");
    MotionRun m("*anim WAVE,0,0,0\n!V001=1\n=\n", {{"WAVE", wave}});
    m.run.platform.headlessAudio().startCapture(22050);
    while (m.engine.vars.V[1] == 0 && m.run.platform.tickMs() < 3000) m.run.passes(1);
    const std::vector<int16_t>& mix = m.run.platform.headlessAudio().capture();
    const auto heard = std::count_if(mix.begin(), mix.end(), [](int16_t s) { return s != 0; });
    // Six frames of 50 ms: the sound is heard for about 300 ms of its second, then stops.
    EXPECT_GT(heard, 2 * 22050 * 250 / 1000);
    // Both channels count, so 300 ms is 2 x 22050 x 0.3 = 13230 samples, between the bounds of
    // 11025 and 17640. A sound played to its end would give 44100.
    EXPECT_LT(heard, 2 * 22050 * 400 / 1000);
}

TEST(AnimationSound, AStreamedSoundGivesTheBackgroundMusicBackAfterwards) {
    tool::AnimationSource wave = keyFrames(3, 50);
    // The stream threshold is in bytes of the music codec: one byte a sample.
    wave.sound = tool::encodeMusic(steadyTone(3000, int(AnimationEntry::StreamedSoundBytes / 2) + 1000), 0, "song");
    // StreamedSoundBytes / 2 + 1000 stereo frames make 2000 samples more than the threshold. The
    // check stops the test if the encoded sound falls short of it, as it would then not be
    // streamed.
    ASSERT_GE(wave.sound.size(), AnimationEntry::StreamedSoundBytes);
    MotionRun m("*music 1\n*anim WAVE,0,0,0\n!V001=1\n=\n", {{"WAVE", wave}});
    tool::writeArchive(m.game.dir + "/qv_bgm.kvt", IndexLayout::SizedName, 16,
                       {{"M01", tool::encodeMusic(steadyTone(1000, 44100), 0, "m01")}});
    // The music archive is written after the run was built, so the archives are loaded again
    // before the script asks for it.
    m.engine.archives.loadAll("");
    while (m.engine.vars.V[1] == 0 && m.run.platform.tickMs() < 3000) m.run.passes(1);
    EXPECT_EQ(m.logged("music "), (std::vector<std::string>{"music 1", "music 1"}));
    EXPECT_EQ(m.engine.sound.stream.source, MusicSource::Archive);
    EXPECT_EQ(m.engine.vars.S[5], 1);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// A close during a blocking effect is asked about when the effect ends, and the controls
// come back as S000 allows, not all enabled.
TEST(MotionCloseAndControls, ACloseDuringAnEffectIsAskedAboutAfterIt) {
    struct Row {
        const char* name;
        const char* command;
    };
    for (const Row& row : {Row{"an uncut animation", "*anim WAVE,0,0,0"}, Row{"a shake", "*shake 0,20,50"},
                           Row{"an effect", "*effect bolt"}, Row{"a scroll's pan", "*scroll CAPE,0,10,0"},
                           Row{"a scroll's opening transition", "*scroll CAPE,0,10,9"}}) {
        SCOPED_TRACE(row.name);
        // V001 is set by the line after the command, so the loop below ends once the effect is
        // over, or at 3000 ms. The close comes at 120 ms, while the animation, for one, still has
        // most of its 8 x 50 = 400 ms to run.
        MotionRun m(std::string("!S000=2\n") + row.command + "\n!V001=1\n=\n", {{"WAVE", keyFrames(8, 50)}},
                    {{"CAPE", solidImage(800, 700, 0x204060)}},
                    "120 close\n120 answer cancel\n", Scripts{{"effect", ":BOLT\nFGGG,300\n"}});
        while (m.engine.vars.V[1] == 0 && m.run.platform.tickMs() < 3000) m.run.passes(1);
        EXPECT_EQ(m.logged("message "), std::vector<std::string>{"message 確認: ゲームを終了しますか？"});
        EXPECT_FALSE(m.engine.loop.WindowClosed);
        const ControlStates& c = m.engine.loop.controls;
        EXPECT_TRUE(c.speedButton[0] && c.speedButton[1]);
        EXPECT_FALSE(c.speedButton[2] || c.speedButton[3]) << "S000 = 2 allows neither saving nor loading";
    }
}

TEST(MotionCloseAndControls, ACloseDuringTheCreditsEndsThemAndTheWindow) {
    std::string credits;
    for (int i = 0; i < 40; ++i) credits += "line\n";
    MotionRun m("*sroll\n=\n", {}, {}, "300 close\n300 answer ok\n", Scripts{{"sroll", credits}});
    m.run.runMs(5000);
    // OK must end both the roll and the window; under 20 recorded frames in 5000 ms shows that the
    // roll did not go on.
    EXPECT_TRUE(m.engine.loop.WindowClosed);
    EXPECT_LT(m.frames().size(), 20u) << "the roll stopped at the close";
}

}  // namespace
}  // namespace orv::test
