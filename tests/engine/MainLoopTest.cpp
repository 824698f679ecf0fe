/*
 * Runs small scripts through the engine's main loop and checks how time passes in it: pass length,
 * ticks, sleeps, text waits, skipping, auto mode and the closing of the window. A test writes its
 * script into a TestGame, steps an EngineRun by passes, by milliseconds or up to the next text
 * wait, then reads the loop state, variables and text rows. Input comes as timed lines given to
 * the run or as direct mouse calls between passes. The random generator is checked alone.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "sound/SoundCommands.h"
#include "sound/SoundGame.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// A hundred passes of 30 ms make exactly 3000 ms. Integer division gives 3000 / 55 = 54 ticks, and
// the margin of 1 allows for where the first tick falls.
TEST(MainLoop, PassesArePacedToThirtyMillisecondsAndTicksTo55) {
    TestGame game(Scripts{{"main", "=\n"}});
    EngineRun run(game);
    uint32_t start = run.platform.tickMs();
    run.passes(100);
    EXPECT_EQ(run.platform.tickMs() - start, 3000u);
    EXPECT_NEAR(run.engine->loop.TickCount, 3000 / 55, 1);
}

TEST(MainLoop, AutoModePacesPassesBySpeed) {
    TestGame game(Scripts{{"main", ":a\n*go a\n"}});
    EngineRun run(game);
    run.passes(1);
    run.engine->vars.S[26] = 5;
    uint32_t start = run.platform.tickMs();
    run.passes(10);
    EXPECT_EQ(run.platform.tickMs() - start, 400u);  // 15 + 5 x 5 ms a pass
}

TEST(MainLoop, SleepBelowThirtyMsWaitsForAClick) {
    TestGame game(Scripts{{"main", "*sleep 29\n!V001=1\n=\n"}});
    // The click is due at 5000 ms: the first 4000 ms must leave the sleep pending with its marker
    // of -1, and the next 2000 ms take the run past the click.
    EngineRun run(game, "5000 click 10 10\n");
    run.runMs(4000);
    EXPECT_EQ(run.engine->loop.SleepPasses, -1);
    EXPECT_EQ(run.engine->vars.V[1], 0);
    run.runMs(2000);
    EXPECT_EQ(run.engine->vars.V[1], 1);
    EXPECT_EQ(run.engine->loop.TextWait, WaitClick);  // the click ended the sleep only
}

TEST(MainLoop, SleepCountsPassesAndIsSkippedWhileSkipping) {
    TestGame game(Scripts{{"main", "*sleep 3000\n!V001=1\n*sleep 3000\n!V002=1\n=\n"}});
    EngineRun run(game);
    run.passes(2);
    // 3000 ms at 30 ms a pass is 100 passes. The next 100 passes use up the count, and only the
    // pass after them runs the assignment.
    EXPECT_EQ(run.engine->loop.SleepPasses, 100);
    run.passes(100);
    EXPECT_EQ(run.engine->vars.V[1], 0);
    run.passes(1);
    EXPECT_EQ(run.engine->vars.V[1], 1);
    run.engine->loop.SleepPasses = 0;
    run.engine->script.ScriptPos = 0;  // run both sleeps again, now skipping
    run.engine->loop.Skipping = true;
    run.engine->vars.V[2] = 0;
    run.passes(1);
    EXPECT_EQ(run.engine->vars.V[2], 1);
}

TEST(MainLoop, SkippingClearsPageEndsAndDropsClickWaits) {
    TestGame game(Scripts{{"main", "一\n\\\n二\n=\n三\n\\\n四\n=\n"}});
    EngineRun run(game);
    run.passes(1);
    run.engine->loop.Skipping = true;
    run.passes(1);
    EXPECT_EQ(run.engine->loop.TextWait, WaitPageEnd);  // every page shows for a pass
    EXPECT_EQ(run.row(1), "一");
    // This pass clears the first page, drops the click wait after 二 and goes on to the next page
    // end, so both lines stand on one page.
    run.passes(1);
    EXPECT_EQ(run.engine->loop.TextWait, WaitPageEnd);
    EXPECT_EQ(run.row(1), "二");
    EXPECT_EQ(run.row(2), "三");
    run.passes(2);
    EXPECT_EQ(run.row(1), "四");
}

TEST(MainLoop, AutoSpeedFiveWithSixtyCharactersAdvancesAfterSixteenTicks) {
    std::string line(60, 'a');
    TestGame game(Scripts{{"main", "[delay 0]" + line + "\n\\\nnext\n=\n"}});
    EngineRun run(game);
    run.passes(1);
    run.engine->vars.S[26] = 5;
    run.untilTextWait();
    ASSERT_EQ(run.engine->loop.TextWait, WaitPageEnd);
    EXPECT_EQ(run.engine->loop.AutoTicks, 16);
    int32_t startTick = run.engine->loop.TickCount;
    while (run.engine->loop.TextWait != WaitNone) run.passes(1);
    EXPECT_EQ(run.engine->loop.TickCount - startTick, 16);
}

TEST(MainLoop, AutoModeWaitsForTheVoiceToEnd) {
    // Sixteen seconds of silence: the voice channel plays the half its silent tail keeps.
    std::optional<std::vector<uint8_t>> voice = oggVoice(levelSound(0, 22050, 16000));
    if (!voice) GTEST_SKIP() << NoOggencMessage;
    TestGame game(Scripts{{"main", "*voice LONG\na\n\\\nb\n=\n"}});
    writeSoundArchive(game, "qv_ogg1.kvt", {{"LONG", *voice}});
    EngineRun run(game);
    run.passes(1);
    run.engine->vars.S[26] = 9;
    run.untilTextWait();
    ASSERT_TRUE(IsVoicePlaying(*run.engine));
    run.runMs(5000);  // the countdown has long run out, but the voice plays on
    EXPECT_EQ(run.engine->loop.TextWait, WaitPageEnd);
    // While the voice plays the countdown is held at 1, so one tick is left to run once it stops.
    EXPECT_EQ(run.engine->loop.AutoTicks, 1);
    StopVoice(*run.engine);
    int32_t startTick = run.engine->loop.TickCount;
    while (run.engine->loop.TextWait == WaitPageEnd) run.passes(1);
    EXPECT_EQ(run.engine->loop.TickCount - startTick, 1);  // the first tick with no voice
}

TEST(MainLoop, AClickAdvancesAPageAndClickThroughFinishesTyping) {
    TestGame game(Scripts{{"main", "あいうえお\n\\\nかきく\n=\n"}});
    EngineRun run(game);
    run.passes(2);
    EXPECT_EQ(run.row(1), "あ");
    PBMouseDown(*run.engine, MouseButton::Left, 100, 100);
    run.untilTextWait();
    EXPECT_EQ(run.row(1), "あいうえお");
    run.passes(6);
    PBMouseDown(*run.engine, MouseButton::Left, 100, 100);
    // The click clears the page inside PBMouseDown itself, before another pass is run.
    EXPECT_EQ(run.engine->loop.TextWait, WaitNone);
    EXPECT_EQ(run.row(1), "");  // the page was cleared
    run.untilTextWait();
    EXPECT_EQ(run.row(1), "かきく");
}

TEST(MainLoop, CloseAsksTheQuitQuestionAndCancelKeepsPlaying) {
    TestGame game(Scripts{{"main", "=\n"}});
    EngineRun run(game, "100 close\n100 answer cancel\n200 close\n200 answer ok\n");
    // 150 ms covers only the close at 100 ms, answered with cancel; the further 100 ms reach the
    // one at 200 ms, answered with OK.
    run.runMs(150);
    EXPECT_FALSE(run.engine->loop.WindowClosed);
    run.runMs(100);
    EXPECT_TRUE(run.engine->loop.WindowClosed);
    ASSERT_GE(run.engine->Log.size(), 2u);
    EXPECT_EQ(run.engine->Log[0], "message 確認: ゲームを終了しますか？");
}

TEST(MainLoop, MissingInstallationValueWarnsAndClosesWithoutTheQuestion) {
    TestGame game(Scripts{{"main", "=\n"}});
    SettingsStore(game.configDir).writeText("Software\\VORNHALDE", "KORDAVEN", "CDDir", "NULL");
    EngineRun run(game);
    run.runMs(1000);
    EXPECT_TRUE(run.engine->loop.WindowClosed);
    ASSERT_EQ(run.engine->Log.size(), 1u);
    EXPECT_EQ(run.engine->Log[0], "message Warning: 先にセットアップを実行してください。");
}

TEST(MainLoop, RandomGeneratorFollowsItsRecurrence) {
    RandomGenerator random;
    random.seed(1);
    // From seed 1 the state becomes 22695478, and bits 16 to 30 of it give 346. The unsigned
    // product wraps at 32 bits, which the recurrence relies on.
    EXPECT_EQ(random.next(), static_cast<int32_t>(((1u * 22695477u + 1u) >> 16) & 0x7FFF));
    uint32_t state = 12345;
    random.seed(state);
    for (int i = 0; i < 5; ++i) {
        state = state * 22695477u + 1u;
        EXPECT_EQ(random.next(), static_cast<int32_t>((state >> 16) & 0x7FFF));
    }
}

}  // namespace
}  // namespace orv::test
