// The frame clock and the deadline wait on the headless platform's virtual clock, where
// sleeping advances time exactly by what was asked.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "graphics/FrameClock.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

struct ClockRun {
    explicit ClockRun(const std::string& input = "") : run(game, input), engine(*run.engine) {}
    uint32_t now() { return run.platform.tickMs(); }
    // Moves the virtual clock to `ms`, which may lie past the 32-bit wrap.
    void moveTo(uint32_t ms) { run.platform.sleepMs(ms - now()); }

    TestGame game{Scripts{{"main", "=\n"}}};
    EngineRun run;
    Engine& engine;
};

TEST(FrameClock, LateFramesAreSkippedAndTheClockKeepsItsPeriods) {
    struct Row {
        const char* name;
        uint32_t lateMs;  // spent after starting the clock, before waiting
        uint32_t periodMs;
        uint32_t periods;
        uint32_t endMs;   // from the start
    };
    for (const Row& row : {Row{"on time", 0, 20, 1, 20}, Row{"within the period", 19, 20, 1, 20},
                           Row{"exactly one period", 20, 20, 2, 40}, Row{"two and a quarter", 45, 20, 3, 60},
                           Row{"long period", 100, 40, 3, 120}, Row{"slow frame clock", 5, 80, 1, 80}}) {
        SCOPED_TRACE(row.name);
        ClockRun clock;
        uint32_t start = clock.now();
        startFrameClock(clock.engine);
        clock.run.platform.sleepMs(row.lateMs);
        EXPECT_EQ(waitFrame(clock.engine, row.periodMs), row.periods);
        EXPECT_EQ(clock.now() - start, row.endMs);
        EXPECT_EQ(clock.engine.frameClock.framesDone, row.periods);
    }
}

TEST(FrameClock, EachWaitEndsOnTheNextBoundaryOfTheRun) {
    ClockRun clock;
    uint32_t start = clock.now();
    startFrameClock(clock.engine);
    EXPECT_EQ(waitFrame(clock.engine, 20), 1u);
    EXPECT_EQ(clock.now() - start, 20u);
    clock.run.platform.sleepMs(30);  // a slow frame: 50 ms
    EXPECT_EQ(waitFrame(clock.engine, 20), 2u);
    EXPECT_EQ(clock.now() - start, 60u);
    EXPECT_EQ(waitFrame(clock.engine, 20), 1u);
    EXPECT_EQ(clock.now() - start, 80u);
}

TEST(FrameClock, CountsAcrossTheCounterWrap) {
    ClockRun clock;
    clock.moveTo(0xFFFFFFF0u);
    startFrameClock(clock.engine);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(waitFrame(clock.engine, 20), 1u);
    EXPECT_EQ(clock.now(), 0xFFFFFFF0u + 60u);  // 44 after the wrap
}

// Sleeps wake one millisecond early: the wait must still never end before its frame.
class EarlyWakePlatform : public HeadlessPlatform {
public:
    void sleepMs(uint32_t ms) override { HeadlessPlatform::sleepMs(ms > 1 ? ms - 1 : ms); }
};

TEST(FrameClock, NeverEndsAFrameEarlyWhenSleepsWakeEarly) {
    TempDir config;
    EarlyWakePlatform platform;
    EngineOptions options;
    options.configDir = config.path;
    Engine engine(platform, options);
    engine.nextTimerMs = 1u << 30;  // no timer tick in this test
    startFrameClock(engine);
    for (uint32_t frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(waitFrame(engine, 20), 1u);
        EXPECT_EQ(platform.multimediaMs(), 20 * frame);
    }
    waitUntil(engine, 100);
    EXPECT_EQ(platform.tickMs(), 100u);
}

TEST(FrameClock, DeadlineWaitSleepsOnlyTheTimeLeft) {
    struct Row {
        const char* name;
        uint32_t startMs;
        int32_t deadlineOffsetMs;
        uint32_t sleptMs;
    };
    for (const Row& row : {Row{"passed", 1000, -5, 0}, Row{"now", 1000, 0, 0}, Row{"ahead", 1000, 25, 25},
                           Row{"across the wrap", 0xFFFFFFF0u, 30, 30}}) {
        SCOPED_TRACE(row.name);
        ClockRun clock;
        clock.moveTo(row.startMs);
        waitUntil(clock.engine, row.startMs + uint32_t(row.deadlineOffsetMs));
        EXPECT_EQ(clock.now() - row.startMs, row.sleptMs);
    }
}

// Events are let through at the start of a frame wait and at the end of a deadline wait:
// that is where an effect learns of a click.
TEST(FrameClock, WaitsDeliverPendingClicks) {
    ClockRun frames("10 click 5 5\n");
    frames.engine.loop.EffectInterruptible = true;
    startFrameClock(frames.engine);
    waitFrame(frames.engine, 20);
    EXPECT_EQ(frames.engine.loop.InterruptRequest, 0) << "the click came during the sleep";
    waitFrame(frames.engine, 20);
    EXPECT_EQ(frames.engine.loop.InterruptRequest, 1);

    ClockRun deadline("10 click 5 5\n");
    deadline.engine.loop.EffectInterruptible = true;
    waitUntil(deadline.engine, deadline.now() + 30);
    EXPECT_EQ(deadline.engine.loop.InterruptRequest, 1);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// Drawing takes no virtual time, so a sleep before the wait stands for a slow frame.
TEST(FrameClock, KeepsTheFrameThatTookTheLargestShareOfItsPeriod) {
    ClockRun clock;
    FrameClock& frames = clock.engine.frameClock;
    startFrameClock(clock.engine);
    const struct {
        uint32_t drawMs;
        uint32_t periodMs;
    } sequence[] = {{5, 20}, {12, 40}, {6, 10}, {9, 40}};
    for (const auto& frame : sequence) {
        clock.run.platform.sleepMs(frame.drawMs);
        waitFrame(clock.engine, frame.periodMs);
    }
    EXPECT_EQ(frames.worstWorkUs, 6000u) << "6 of 10 ms is the largest share, not 12 of 40";
    EXPECT_EQ(frames.worstPeriodMs, 10u);
}

}  // namespace
}  // namespace orv::test
