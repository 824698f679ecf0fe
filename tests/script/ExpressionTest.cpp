/*
 * Exercises the script's arithmetic, assignments and conditions directly, without any script
 * commands around them. A shared fixture fills variables of several kinds with known values, and
 * each test then evaluates, assigns or tests a piece of text against that engine. Evaluation takes
 * its text as it stands, while assignments and conditions also accept lower case and blanks.
 */
#include <gtest/gtest.h>

#include "script/Expression.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

class ExpressionTest : public ::testing::Test {
protected:
    ExpressionTest() : game(Scripts{{"main", "=\n"}}), run(game) {
        Variables& v = run.engine->vars;
        v.V[1] = 4;
        // P010 goes through V010 to another variable: V010 holds 20, so P010 stands for V020,
        // which holds 7.
        v.V[10] = 20;
        v.V[20] = 7;
        v.S[5] = -9;
        v.V[6] = -1;
        v.G[3] = 12;
        v.F.set(2, true);
        v.T.set(9999, true);
        v.E.set(999, true);
    }
    int32_t eval(const char* text) { return Evaluate(*run.engine, text); }
    TestGame game;
    EngineRun run;
};

// Operators apply as they are met, so 10-2*3 is 8*3 = 24. V takes three digits and a further digit
// is appended to the value, so V0015 is 4 followed by 5, or 45. Division and remainder by zero
// give 0, and the smallest integer divided by -1 stays as it is instead of trapping.
TEST_F(ExpressionTest, EvaluatesLeftToRightWithoutPrecedence) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"10-2*3", 24},     {"2+3*4", 20},     {"7/0", 0},          {"7%0", 0},
        {"-5+2", -3},       {"17%5", 2},       {"6_&3", 2},         {"6_|3", 7},
        {"6_X3", 5},        {"V001", 4},       {"V0015", 45},       {"P010", 7},
        {"S005*2", -18},    {"G3+1", 13},      {"F002", 1},         {"F003", 0},
        {"T9999", 1},       {"E999", 1},       {"V001+1]tail", 5},  {"V001 + 1", 0},
        {"v001", 0},        {"3:", 0},         {"(1)", 0},          {"R0", 0},
        {"R1", 0},          {"5,9", 5},        {"2147483647+1", -2147483647 - 1},
        {"-2147483647-1/V006", -2147483647 - 1}, {"-2147483647-1%V006", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.text), c.expected) << c.text;
}

TEST_F(ExpressionTest, RandomOperandStaysBelowItsBound) {
    for (int i = 0; i < 200; ++i) {
        int32_t value = eval("R6");
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 6);
    }
    EXPECT_LT(eval("R1234567"), 1234567);
}

TEST_F(ExpressionTest, AssignmentsUpperCaseAndDropBlanks) {
    Assign(*run.engine, "v001 = v001 + 1 ; f010=1;S026=0");
    EXPECT_EQ(run.engine->vars.V[1], 5);
    EXPECT_TRUE(run.engine->vars.F.test(10));
    // Assigning through P010 writes V020, the variable that V010 points to, and leaves V010 alone.
    Assign(*run.engine, "P010=3");
    EXPECT_EQ(run.engine->vars.V[20], 3);
    Assign(*run.engine, "T0001=1;G1=-4");
    EXPECT_TRUE(run.engine->vars.T.test(1));
    EXPECT_EQ(run.engine->vars.G[1], -4);
    Assign(*run.engine, sjis("V002\xE3\x80\x80=\xE3\x80\x80" "8").c_str());  // full-width blanks
    EXPECT_EQ(run.engine->vars.V[2], 8);
}

// The 2 comes while the flag is set, so a value that cleared it or was cut to its lowest bit would
// show.
TEST_F(ExpressionTest, FlagsChangeOnlyForZeroOrOne) {
    Assign(*run.engine, "F010=1");
    Assign(*run.engine, "F010=2");
    EXPECT_TRUE(run.engine->vars.F.test(10));
    Assign(*run.engine, "F010=0");
    EXPECT_FALSE(run.engine->vars.F.test(10));
}

TEST_F(ExpressionTest, ABadIndexStopsTheRestOfTheList) {
    Assign(*run.engine, "V003=1;V0A1=5;V004=1");
    EXPECT_EQ(run.engine->vars.V[3], 1);
    EXPECT_EQ(run.engine->vars.V[4], 0);
    // A bad index spoils the whole expression: the result is 0, not the 3 that would remain if the
    // operand counted as zero.
    EXPECT_EQ(eval("V0A1+3"), 0);
}

// A false term before & or a true one before | settles the result at once. So
// (V001=9&F002=1|F002=1) is false although its last term holds, and (V001=4|X=1&V001=9) is true
// without looking at the rest.
TEST_F(ExpressionTest, ConditionsJoinLeftToRightWithEarlyExit) {
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"(V001>=3&F002=1)", true},  {"(V001>=5&F002=1)", false}, {"(V001=1|V001=4)", true},
        {"(V001=1|V001=2)", false},  {"(v001 == 4)", true},       {"(V001!=4)", false},
        {"(V001!4)", false},         {"(V001<5)", true},          {"(V001<=4)", true},
        {"(V001>4)", false},         {"(V001)", false},           {"(V001=9&F002=1|F002=1)", false},
        {"(V001=4|X=1&V001=9)", true}, {"(V0A1=0)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TestCondition(*run.engine, c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace orv::test
