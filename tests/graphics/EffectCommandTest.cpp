// The effect command's flashes, tints, inversions and window moves at their times, its
// refusal of bad definitions, and efxanim's masked frames.
#include <gtest/gtest.h>

#include "graphics/EffectDefinition.h"
#include "graphics/MotionFixture.h"

namespace orv::test {
namespace {

constexpr uint32_t Grey = 0x808080;

// The script runs the effect and then sets V001 to 1, so V[1] tells when the command has returned
// control to the script. The screen starts as mid grey, which gives each flash, tint and inversion
// a known colour to differ from.
struct EffectRun : MotionRun {
    explicit EffectRun(const std::string& definition, const std::string& name = "BOLT", const PictureList& pictures = {})
        : MotionRun("*effect " + name + "\n!V001=1\n=\n", {}, pictures, "", Scripts{{"effect", definition}}) {
        engine.ScreenBuffer.fillAll(Grey);
    }
    // The 5000 ms limit on the tick count ends the loop when the script doesn't get past the
    // command; the test's own checks then report what is wrong.
    void play() {
        while (engine.vars.V[1] == 0 && run.platform.tickMs() < 5000) run.passes(1);
    }
};

struct Shown {
    uint32_t atMs;
    uint32_t colour;
};

// Row one traced: grey at 0, white at 50, grey again at 80 for 0 ms, then the closing restore,
// also at 80, which makes four frames.
TEST(Effect, StepsShowAtTheirTimes) {
    struct Row {
        const char* name;
        const char* line;
        std::vector<Shown> shown;  // the closing restore included
    };
    // Inverting takes each channel from 255: 0xFF - 0x80 = 0x7F.
    const uint32_t inverted = 0x7F7F7F;
    // Colours carry red in the low byte. The tint lands halfway between grey and pure red: (128 +
    // 255) / 2 = 191 = 0xBF for red and 128 / 2 = 64 = 0x40 for the other two.
    for (const Row& row : {
             Row{"a white flash", "F,50,FGGG,30,F,0", {{0, Grey}, {50, 0xFFFFFF}, {80, Grey}, {80, Grey}}},
             Row{"inversions by turns", "N,40,40,40,40", {{0, inverted}, {40, Grey}, {80, inverted}, {120, Grey}, {160, Grey}}},
             Row{"a red tint at level 128", "FG008,10", {{0, 0x4040BF}, {10, Grey}}},
             Row{"a blue flash", "F00G,20", {{0, 0xFF0000}, {20, Grey}}},
             Row{"an odd code only waits", "FG0,30,F,5", {{30, Grey}, {35, Grey}}},
             Row{"negative durations wait nothing", "F,-20,FGGG,-1", {{0, Grey}, {0, 0xFFFFFF}, {0, Grey}}},
         }) {
        SCOPED_TRACE(row.name);
        // The section after bolt would add a white frame of 100 ms if reading ran past bolt's end,
        // and the frame count would no longer match.
        EffectRun m(std::string(":bolt\n") + row.line + "\n:other\nFGGG,100\n");
        m.play();
        std::vector<ShownFrame> frames = m.frames();
        ASSERT_EQ(frames.size(), row.shown.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            // Times count from the first shown frame, so a wait before it isn't measured: the
            // odd-code row checks just the 5 ms between its two frames.
            EXPECT_EQ(frames[i].timeMs - frames[0].timeMs, row.shown[i].atMs - row.shown[0].atMs) << i;
            EXPECT_EQ(colourAt(frames[i].picture, 400, 300), row.shown[i].colour) << i;
        }
        EXPECT_EQ(colourAt(m.visible(), 10, 10), Grey);
        EXPECT_FALSE(m.engine.loop.BusyEffect || m.engine.loop.EffectInterruptible);
    }
}

TEST(Effect, WindowMovesComeBackHome) {
    // After the 20 come three offset pairs, (0,10), (0,-10) and (0,0). They are taken from the
    // home position, not added up, or the second move would log 0 0. The fourth logged move is the
    // closing restore.
    EffectRun m(":bolt\nS,20,0,10,0,-10,0,0\n");
    int left, top;
    m.run.platform.windowPosition(left, top);
    m.play();
    EXPECT_EQ(m.logged("window "), (std::vector<std::string>{"window 0 10", "window 0 -10", "window 0 0", "window 0 0"}));
    int afterLeft, afterTop;
    m.run.platform.windowPosition(afterLeft, afterTop);
    EXPECT_EQ(std::pair(afterLeft, afterTop), std::pair(left, top));
}

// A bad line rejects the whole section: the second row has a valid F line before the bad offset,
// yet no frame may appear.
TEST(Effect, BadOrMissingDefinitionsPlayNothing) {
    struct Row {
        const char* name;
        const char* definition;
        const char* effect;
    };
    for (const Row& row : {Row{"a word for a duration", ":bolt\nFGGG,soon\n", "bolt"},
                           Row{"a bad offset after good lines", ":bolt\nF,10\nS,20,0,x\n", "bolt"},
                           Row{"a missing duration", ":bolt\nF,10,FGGG\n", "bolt"},
                           Row{"no such section", ":bolt\nFGGG,10\n", "rain"}}) {
        SCOPED_TRACE(row.name);
        EffectRun m(row.definition, row.effect);
        m.play();
        EXPECT_TRUE(m.frames().empty());
        EXPECT_TRUE(m.logged("message").empty());
        EXPECT_TRUE(m.logged("window").empty());
    }
    // With no definition supplied at all, the script must still go on to set V001.
    MotionRun missing("*effect bolt\n!V001=1\n=\n");
    missing.run.runMs(300);
    EXPECT_EQ(missing.engine.vars.V[1], 1);
    EXPECT_TRUE(missing.frames().empty());
}

TEST(Effect, ReadsSectionsUpperCasedAndCapsTheSteps) {
    std::string text = ":Bolt\nn,5\n\n:RAIN\nF,1\n";
    std::string many = ":MANY\n";
    // Each duration makes one step, so 30 lines of ten ask for 300 steps and the cap has to cut
    // them.
    for (int i = 0; i < 30; ++i) many += "N,1,1,1,1,1,1,1,1,1,1\n";
    // The reader is given lines that end in a zero byte instead of a newline, so the blank line in
    // the first text becomes an empty string that must not end or break the section.
    for (std::string* t : {&text, &many})
        for (char& c : *t)
            if (c == '\n') c = 0;
    EffectSection bolt = readEffectSection(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "bolt");
    ASSERT_EQ(bolt.steps.size(), 1u);
    EXPECT_EQ(bolt.steps[0].kind, EffectStepKind::Inversion);
    EXPECT_EQ(bolt.steps[0].durationMs, 5u);
    EffectSection capped = readEffectSection(reinterpret_cast<const uint8_t*>(many.data()), many.size(), "many");
    EXPECT_EQ(capped.steps.size(), MaxEffectSteps);
}

TEST(Efxanim, DrawsMaskedFramesEvery50MsAndRestoresTheScreen) {
    PictureList pictures;
    // The left 400 columns are white and show the frame; the rest keeps the screen, hence the
    // probes at x 100 and 600.
    Image halfMask(PictureWidth, PictureHeight);
    halfMask.fill({0, 0, 400, PictureHeight}, 0xFFFFFF);
    for (int n = 0; n < 10; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "BOLT_%03d", n);
        pictures.push_back({name, solidImage(PictureWidth, PictureHeight, 0x0000FF)});
        // Only frame 0 has a mask picture, while the checks below expect masking on all ten
        // frames, so that one mask must serve the whole animation.
        if (n == 0) pictures.push_back({std::string(name) + "_m", halfMask});
    }
    pictures.push_back({"ODD_000", solidImage(100, 50, 0x00FF00)});
    MotionRun m("*efxanim bolt\n*efxanim odd\n!V001=1\n=\n", {}, pictures);
    m.engine.ScreenBuffer.fillAll(Grey);
    m.engine.TextModeBuffer.fillAll(0x123456);
    while (m.engine.vars.V[1] == 0 && m.run.platform.tickMs() < 5000) m.run.passes(1);
    std::vector<ShownFrame> frames = m.frames();
    // Ten frames and the restore are needed before indexing up to 10. It is a lower bound because
    // the second animation may add frames of its own.
    ASSERT_GE(frames.size(), 11u);
    for (size_t n = 0; n < 10; ++n) {
        EXPECT_EQ(frames[n].timeMs - frames[0].timeMs, 50 * n) << n;
        EXPECT_EQ(colourAt(frames[n].picture, 100, 100), throughFullMask(0x0000FF)) << "masked in, frame " << n;
        EXPECT_EQ(colourAt(frames[n].picture, 600, 100), Grey) << "masked out, frame " << n;
    }
    EXPECT_EQ(frames[10].timeMs - frames[0].timeMs, 500u);
    EXPECT_EQ(colourAt(frames[10].picture, 100, 100), Grey) << "the screen comes back";
    EXPECT_EQ(colourAt(m.engine.TextModeBuffer, 5, 5), 0x123456u) << "the text-mode backdrop keeps its picture";
    EXPECT_EQ(m.engine.PreviousScreen.width(), PictureWidth);
    EXPECT_EQ(m.engine.PreviousScreen.height(), PictureHeight);
    EXPECT_FALSE(m.engine.loop.BusyEffect);
}

}  // namespace
}  // namespace orv::test
