/*
 * Runs short scripts through the engine up to the text wait and checks what the game commands did
 * to the variables and the settings store.
 */
#include <gtest/gtest.h>

#include "support/TestGame.h"

namespace orv::test {
namespace {

// The script sets one variable of each kind first: F, T and V must be cleared, E, S and G must
// survive.
TEST(GameCommands, GameinitClearsTheStoryAndKeepsThePlayersProgress) {
    TestGame game(Scripts{{"main", "!F001=1\n!T0002=1\n!V003=7\n!E004=1\n!S050=5\n!G1=9\n*gameinit\n=\n"}});
    EngineRun run(game);
    run.untilTextWait();
    const Variables& v = run.engine->vars;
    EXPECT_FALSE(v.F.test(1));
    EXPECT_FALSE(v.T.test(2));
    EXPECT_EQ(v.V[3], 0);
    EXPECT_TRUE(v.E.test(4));
    EXPECT_EQ(v.S[50], 5);
    EXPECT_EQ(v.G[1], 9);
}

TEST(GameCommands, GameclrCountsUnderTheSecondKeyOnly) {
    TestGame game(Scripts{{"main", "*gameclr\n*gameclr\n=\n"}});
    // Different starting counts under the two keys show which one is raised: 3 + 2 = 5, while the
    // other stays 1.
    SettingsStore(game.configDir).writeInt(ClearCountKey, ClearCountSection, "Clear", 3);
    SettingsStore(game.configDir).writeInt(SettingsKey, SettingsSection, "Clear", 1);
    EngineRun run(game);
    run.untilTextWait();
    const Engine& e = *run.engine;
    EXPECT_EQ(e.store.readInt(ClearCountKey, ClearCountSection, "Clear", 0), 5);
    EXPECT_EQ(e.store.readInt(SettingsKey, SettingsSection, "Clear", 0), 1);
    EXPECT_EQ(e.vars.S[100], 5);
    EXPECT_TRUE(e.vars.E.test(999));
}

}  // namespace
}  // namespace orv::test
