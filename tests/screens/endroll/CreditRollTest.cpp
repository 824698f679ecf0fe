// The credit roll of `special 5` on a recording headless platform: the rolled column
// with its shaded rows, its pace, the background beside it, and a close during it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Startup.h"
#include "graphics/PictureCommands.h"
#include "graphics/RecordingPlatform.h"
#include "graphics/SceneFixture.h"

namespace orv::test {
namespace {

// Three credit lines, rolled one step each 10 ms; the second header line's number is 4.
// The window shows the picture from x 64 on: each line reaches well past it.
constexpr const char* Definition = "10\nA,1\nB,4\n*\n灯灯灯灯灯灯灯灯\n二二二二二二二二\n三三三三三三三三\n*\n";
constexpr int Steps = (3 * 32 + 600) / 2;

struct CreditRun {
    explicit CreditRun(const std::string& input = "") : game(Scripts{{"main", "=\n"}, {"endroll", Definition}}) {
        previous = std::filesystem::current_path().string();
        std::filesystem::current_path(game.dir);
        std::string error;
        if (auto script = parseInputScript(input, &error)) platform.setInput(std::move(*script));
        EngineOptions options;
        options.configDir = game.configDir;
        engine = std::make_unique<Engine>(platform, options);
        FormCreate(*engine);
        initialiseScene(*engine);
        engine->BackgroundBuffer.fillAll(0xFF0000);
        platform.frames.clear();
    }
    ~CreditRun() {
        engine.reset();
        std::filesystem::current_path(previous);
    }
    TestGame game;
    RecordingPlatform platform;
    std::unique_ptr<Engine> engine;
    std::string previous;
};

// The grey a lit pixel shows in window row `row`: rising from black over the top 128
// rows, falling to black over rows 479 down to 352, white elsewhere.
int shade(int row) {
    if (row < 128) return 2 * row;
    if (row >= 352 && row <= 479) return 2 * (479 - row);
    return 255;
}

// Every pixel of the column is black or its row's shade; the count of lit pixels in
// window rows [top, top + 32).
int litPixels(const Image& frame, int top, int* wrong) {
    int lit = 0;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 544; x < PictureWidth; ++x) {
            const uint8_t* p = frame.row(y) + 3 * x;
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool shaded = p[0] == shade(y) && p[1] == shade(y) && p[2] == shade(y);
            if (!black && !shaded) ++*wrong;
            if (!black && y >= top && y < top + 32) ++lit;
        }
    return lit;
}

TEST(CreditRoll, RollsTheLinesUpTheColumnWithShadedRows) {
    CreditRun run;
    const uint32_t start = run.platform.tickMs();
    commandSpecial(*run.engine, "5");
    EXPECT_EQ(run.platform.tickMs() - start, uint32_t(Steps) * 10);
    ASSERT_EQ(run.platform.frames.size(), size_t(Steps));
    struct Case {
        const char* name;
        int top;  // the picture row at the window's top; the first line is at row 600
        bool firstLineShows;
    };
    const Case cases[] = {
        {"below the window", 0, false},
        {"below the lower shade", 80, true},
        {"in the lower shade", 200, true},
        {"between the shades", 300, true},
        {"in the top shade", 520, true},
        {"at the window's top", 600, true},
        {"rolled off the top", 664, false},
    };
    for (const Case& c : cases) {
        const Image& frame = run.platform.frames[size_t(c.top / 2)];
        int wrong = 0;
        const int lit = litPixels(frame, 600 - c.top, &wrong);
        EXPECT_EQ(wrong, 0) << c.name << ": pixels neither black nor their row's shade";
        EXPECT_EQ(lit > 0, c.firstLineShows) << c.name;
        EXPECT_EQ(colourAt(frame, 10, 10), 0xFF0000u) << c.name << ": the background beside the roll";
    }
    // Beyond the picture's end the window is black.
    int wrong = 0;
    EXPECT_EQ(litPixels(run.platform.frames.back(), 10, &wrong), 0);
    EXPECT_EQ(run.engine->loop.EngineMode, ModeScript);
    EXPECT_FALSE(run.engine->loop.OverlayActive);
}

TEST(CreditRoll, ClicksDoNotShortenItAndOkInTheQuitQuestionEndsIt) {
    struct Case {
        const char* name;
        const char* input;
        bool closes;
    };
    const Case cases[] = {
        {"clicks", "500 click 400 300\n900 rclick 400 300\n1000 key Enter\n", false},
        {"close answered cancel", "1000 close\n1200 answer cancel\n", false},
        {"close answered ok", "1000 close\n1200 answer ok\n", true},
    };
    for (const Case& c : cases) {
        CreditRun run(c.input);
        commandSpecial(*run.engine, "5");
        EXPECT_EQ(run.engine->loop.WindowClosed, c.closes) << c.name;
        if (c.closes) EXPECT_LE(run.platform.tickMs(), 1200u + 10) << c.name;
        else EXPECT_EQ(run.platform.frames.size(), size_t(Steps)) << c.name;
    }
}

}  // namespace
}  // namespace orv::test
