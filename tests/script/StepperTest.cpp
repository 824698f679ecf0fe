/*
 * Runs short scripts through the engine and checks what reaches the page rows, the backlog and the
 * wait state of the main loop. A table of cases drives one parameterised test: the first pass
 * loads the script, the case may then change engine state, and the run goes on to the first text
 * wait before anything is compared. Tests whose point is timing count single passes instead, as a
 * pass may end inside a line or a wait. The last two tests cover read marks while skipping and the
 * wrapping of rows.
 */
#include <gtest/gtest.h>

#include <functional>

#include "script/Script.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// One stepper case: a "main" script, an optional set-up of the engine, and what the page
// and the log hold once the script waits for the first time.
struct TypingCase {
    // Also becomes the test's name in gtest, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    std::string script;
    // A null function leaves the engine as the game start left it.
    std::function<void(Engine&)> setUp;
    // Row 0 is the speaker's plate and stays empty for narration, so the first typed line is
    // expected in row 1. Rows past the end of this list are not compared.
    std::vector<std::string> rows;     // rows 0.. of the page that must match
    // Compared as a whole, unlike the rows: an empty list demands that no line was finished, as
    // when 〓 stops in the middle of one.
    std::vector<std::string> backlog;  // the finished backlog lines
    int32_t textWait;
};

class TypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingTest, PageAndBacklogAfterTheFirstWait) {
    const TypingCase& c = GetParam();
    TestGame game(Scripts{{"main", c.script}});
    EngineRun run(game);
    run.passes(1);  // the game start loads "main"
    // Runs between the load and the first typed line, so the tags read what it sets: with V001 at
    // 4, [?V001+1]個 gives 5個.
    if (c.setUp) c.setUp(*run.engine);
    run.untilTextWait();
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(run.row(static_cast<int>(i)), c.rows[i]) << "row " << i;
    EXPECT_EQ(run.backlog(), c.backlog);
    EXPECT_EQ(run.engine->loop.TextWait, c.textWait);
}

// The page and the backlog differ on purpose in places: ◆ is drawn but not logged, and a blank
// line takes a row but no entry. The page ends \, + and ~ add an empty entry after the text, while
// = adds none.
const TypingCase typingCases[] = {
    {"NarrationIndentsAndPageEnds", "夜が来た。\n\\\n", nullptr, {"", "夜が来た。"}, {"夜が来た。", ""}, 1},
    {"SpeakerLineSetsThePlate", ">ミナ\n「はい」\n=\n", nullptr, {"ミナ", "「はい」"}, {"ミナ", "「はい」"}, 2},
    {"SpeakerFromStringVariable", ">＄１\nやあ\n=\n",
     [](Engine& e) { e.script.StringVar[1] = sjis("カイ"); }, {"カイ", "やあ"}, {"カイ", "やあ"}, 2},
    {"TriangleDropsTheRestOfTheLine", "前半▼後半\n", nullptr, {"", "前半"}, {"前半"}, 1},
    {"ClickMarkKeepsTheRow", "あ〓い\n", nullptr, {"", "あ"}, {}, 2},
    {"DiamondIsDrawnButNotLogged", "あ◆い\n=\n", nullptr, {"", "あ◆い"}, {"あい"}, 2},
    {"ExpressionTag", "[?V001+1]個\n=\n", [](Engine& e) { e.vars.V[1] = 4; }, {"", "5個"}, {"5個"}, 2},
    {"NameTagAndOutOfRangeTag", "[$0]と[$12]\n=\n", [](Engine& e) { e.script.StringVar[0] = sjis("ミナ"); },
     {"", "ミナと"}, {"ミナと"}, 2},
    {"FullWidthNameWithF028", "＄０と＄５\n=\n",
     [](Engine& e) {
         // With this flag set, ＄０ types a fixed name although variable 0 holds another one; ＄５
         // still reads its own variable.
         e.vars.F.set(28, true);
         e.script.StringVar[0] = sjis("ミナ");
         e.script.StringVar[5] = sjis("灯");
     },
     {"", "へたれと灯"}, {"へたれと灯"}, 2},
    {"VoiceTagFinishesTheLineSilently", "[voice V001\n=\n", nullptr, {"", ""}, {}, 2},
    {"UnknownTagIsSkipped", "あ[zz 1]い\n=\n", nullptr, {"", "あい"}, {"あい"}, 2},
    {"LineEndingInsideATagFinishesSilently", "あ[col 1\nい\n=\n", nullptr, {"", "あい"}, {"あい"}, 2},
    {"RubyDoesNotMoveTheCursor", "灯<ひ>台\n=\n", nullptr, {"", "灯台"}, {"灯台"}, 2},
    {"BlankLineAdvancesARow", "あ\n\nい\n=\n", nullptr, {"", "あ", "", "い"}, {"あ", "い"}, 2},
    {"CommentsLabelsAndAssignments", ";c\n:l\n!V001=3\n[?V001]\n=\n", nullptr, {"", "3"}, {"3"}, 2},
    {"IfWithACommandTargetRunsItAtOnce", "*if (V001=0) !V002=7\n[?V002]\n=\n", nullptr, {"", "7"}, {"7"}, 2},
    {"QuietPageEnd", "あ\n+\n", nullptr, {"", "あ"}, {"あ", ""}, 5},
    {"PageEndVoiceRunsOn", "あ\n~\n", nullptr, {"", "あ"}, {"あ", ""}, 4},
};

INSTANTIATE_TEST_SUITE_P(Stepper, TypingTest, ::testing::ValuesIn(typingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stepper, ScriptOfCommentsAndLabelsRunsToItsEndInOneRun) {
    TestGame game(Scripts{{"main", ";a\n:b\n;c\n:d\n"}});
    EngineRun run(game);
    run.passes(1);
    // None of the four lines types or waits, so this one pass after the load takes ScriptPos right
    // to ScriptSize.
    run.passes(1);
    EXPECT_EQ(run.engine->script.ScriptPos, run.engine->script.ScriptSize);
    run.passes(5);  // and then idles there
    EXPECT_TRUE(run.engine->script.ScriptActive);
    EXPECT_EQ(run.engine->loop.TextWait, WaitNone);
}

TEST(Stepper, PercentZeroWaitsTenTicksThenTypesTheZero) {
    TestGame game(Scripts{{"main", "%0\n=\n"}});
    EngineRun run(game);
    // The first pass loads the script and the second stops at the wait, with the 0 not yet typed.
    run.passes(2);
    EXPECT_EQ(run.engine->loop.WaitTicks, 10);
    EXPECT_EQ(run.row(1), "");
    run.untilTextWait();
    EXPECT_EQ(run.row(1), "0");
}

TEST(Stepper, WaitTagWaitsThenTypes) {
    TestGame game(Scripts{{"main", "[wait 20]Hello\n=\n"}});
    EngineRun run(game);
    run.passes(2);
    EXPECT_EQ(run.engine->loop.WaitTicks, 20);
    EXPECT_EQ(run.row(1), "");
    // Taken after the wait has begun, so the difference below covers the wait itself and not the
    // load.
    int32_t ticksBefore = run.engine->loop.TickCount;
    run.untilTextWait();
    EXPECT_EQ(run.row(1), "Hello");
    EXPECT_GE(run.engine->loop.TickCount - ticksBefore, 20);
}

TEST(Stepper, DelayOneTypesACharacterPerPassAndDelayZeroTheWholeLine) {
    TestGame game(Scripts{{"main", "[delay 1]abcd\n[delay 0]efgh\n=\n"}});
    EngineRun run(game);
    // Pass 1 loads and pass 2 types the a. The slow line ends in pass 6, so pass 7 shows the whole
    // second line at once.
    run.passes(2);
    EXPECT_EQ(run.row(1), "a");
    run.passes(1);
    EXPECT_EQ(run.row(1), "ab");
    run.passes(3);  // c, d, then the line's end
    EXPECT_EQ(run.row(1), "abcd");
    run.passes(1);
    EXPECT_EQ(run.row(2), "efgh");
}

TEST(Stepper, TheVoiceTagPlaysAndIsRemembered) {
    TestGame game(Scripts{{"main", "[voice V001\n=\n"}});
    EngineRun run(game);
    run.untilTextWait();
    EXPECT_EQ(run.engine->script.LastVoiceName, "V001");
    // Each name is followed by a space, which lets the next voice of the page be appended as it
    // is.
    EXPECT_EQ(run.engine->script.PageVoiceList, "V001 ");
}

TEST(Stepper, ALongLineIsCutAndAnOversizedScriptDoesNotLoad) {
    std::string longLine(3000, 'x');
    TestGame game(Scripts{{"main", "!V001=1\n" + longLine + "\n=\n"}, {"huge", std::string(300000, ';')}});
    EngineRun run(game);
    run.passes(2);
    // The string stops at the first zero byte, so its length shows where the 3000 characters were
    // cut.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(run.engine->script.LineBuffer.data())).size(), 2047u);
    EXPECT_FALSE(LoadScript(*run.engine, "huge", 1));
    // The failed load must leave the earlier script in place, under its upper-case name.
    EXPECT_EQ(run.engine->script.LoadedScriptName, "MAIN");
}

TEST(Stepper, PatchArchiveComesFirst) {
    TestGame game(Scripts{{"main", "old\n=\n"}, {"other", "x\n"}}, Scripts{{"main", "new\n=\n"}});
    EngineRun run(game);
    run.untilTextWait();
    EXPECT_EQ(run.row(1), "new");
    // The patch has no such script, so it comes from the base archive, and the case of the name
    // does not matter.
    EXPECT_TRUE(LoadScript(*run.engine, "Other", 2));
}

TEST(Stepper, AScriptLoopingOnItselfStillLetsPassesEnd) {
    TestGame game(Scripts{{"main", ":top\n*go top\n"}});
    EngineRun run(game);
    // If one pass followed the jump without limit, this call would not return: the test would hang
    // and not fail.
    run.passes(3);
    EXPECT_TRUE(run.engine->script.ScriptActive);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

TEST(MessageWindow, MarkStopsSkippingAtUnreadTextOnly) {
    TestGame game(Scripts{{"main", "*mark 80000\n*mark 80001\n=\n*mark 80000\n=\n"}});
    EngineRun run(game);
    run.passes(1);
    run.engine->loop.Skipping = true;
    // Runs both marks and stops at the first =.
    run.passes(1);
    EXPECT_FALSE(run.engine->loop.Skipping);  // 80000 was unread
    EXPECT_FALSE(run.engine->text.TextRead);
    // One bit for each mark: 80000 is bit 0 of byte 10000 and 80001 is bit 1. The value 1
    // therefore shows that 80000 is recorded, while 80001, the mark now in force, is not yet.
    EXPECT_EQ(run.engine->text.ReadMarks[80000 >> 3], 1u);
    // Ends the wait by hand, so that the next pass reaches the second *mark 80000.
    run.engine->loop.TextWait = WaitNone;
    run.engine->loop.Skipping = true;
    run.passes(1);
    EXPECT_TRUE(run.engine->text.TextRead);  // the second time it was read
    EXPECT_TRUE(run.engine->loop.Skipping);
}

TEST(MessageWindow, RowsWrapWithLineStartRulesAndIndent) {
    // 27 characters fill columns 2..54; the 28th wraps unless it may not begin a row.
    std::string row27 = "";
    for (int i = 0; i < 27; ++i) row27 += "あ";
    // Each full-width character takes two columns, so from column 2 the 27 characters end at
    // column 55.
    TestGame game(Scripts{{"main", "[delay 0]" + row27 + "。」x\n「" + row27 + "\n=\n"}});
    EngineRun run(game);
    run.untilTextWait();
    EXPECT_EQ(run.row(1), row27 + "。");  // 。 still fits at column 56
    EXPECT_EQ(run.row(2), "」x");         // 」 at column 58 wraps, indented
    // 0x81 is the first Shift-JIS byte of both brackets, while あ starts with 0x82. The bytes are
    // read directly because row() gives the text without its indent.
    EXPECT_EQ(run.engine->text.characters[2][2], 0x81);
    EXPECT_EQ(run.engine->text.characters[3][0], 0x81);  // 「 starts at column 0
}

}  // namespace
}  // namespace orv::test
