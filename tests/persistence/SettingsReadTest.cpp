/*
 * Writes raw text into the settings store, starts an engine on it and checks what the engine made
 * of it. Numbers out of range are cut to the limit, text that isn't a number gives the default,
 * and some values end up in the registers S and G or in the script's string variables.
 */
#include <gtest/gtest.h>

#include "support/TestGame.h"

namespace orv::test {
namespace {

TEST(SettingsRead, DefaultsClampsAndTheRegistersSetFromThem) {
    TestGame game(Scripts{{"main", "=\n"}});
    SettingsStore store(game.configDir);
    store.writeText(SettingsKey, SettingsSection, "FONTSIZE", "40");
    store.writeText(SettingsKey, SettingsSection, "Vol2", "-5000");
    store.writeText(SettingsKey, SettingsSection, "RC_MODE", "two");
    store.writeText(SettingsKey, SettingsSection, "HT2BO3", "1");
    store.writeText(SettingsKey, SettingsSection, "GV03", "17");
    store.writeText(SettingsKey, SettingsSection, "PlayerName", "カイ");
    EngineRun run(game);
    const Settings& s = run.engine->settings;
    EXPECT_EQ(s.FontSize, 22);
    EXPECT_EQ(s.Vol2, -3000);
    EXPECT_EQ(s.Vol3, -1800);
    EXPECT_EQ(s.RcMode, 0);  // not a number: the default
    EXPECT_TRUE(s.EffectCut);
    EXPECT_EQ(s.TxbgA, 120);
    EXPECT_EQ(run.engine->vars.S[92], 1);
    EXPECT_EQ(run.engine->vars.S[50], 1);
    EXPECT_EQ(run.engine->vars.G[3], 17);
    // The store holds the name in UTF-8 while the script variable holds Shift-JIS, so the expected
    // text is converted first.
    EXPECT_EQ(run.engine->script.StringVar[0], sjis("カイ"));
    EXPECT_EQ(run.engine->script.StringVar[1], sjis("灯守"));
    EXPECT_EQ(run.engine->vars.S[6], 1);  // a name differs from its default
}

// The counterpart of the stored name "カイ" above: with both names at their defaults, S[6] stays 0.
TEST(SettingsRead, DefaultNamesLeaveS006Clear) {
    TestGame game(Scripts{{"main", "=\n"}});
    EngineRun run(game);
    EXPECT_EQ(run.engine->vars.S[6], 0);
    EXPECT_EQ(run.engine->script.StringVar[0], sjis("ミナ"));
}

}  // namespace
}  // namespace orv::test
