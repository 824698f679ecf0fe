// The demo game played from its title to each of its endings; each play ends back on
// the title, which the state dump must show.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/DemoPlayer.h"
#include "script/Choices.h"

namespace orv::test {
namespace {

const Path Paths[] = {
    {"calm night", 1, {Lens, OilCan, Logbook}, 1, 138, 138, 0, 0, 1, {"F014", "F015", "F016"}},
    StormHeld,
    {"lamp went out", 1, {OilCan, Logbook, Lens}, 3, 138, 168, 2, 1, 3, {"F010", "F014", "F015", "F016"}},
};

TEST(DemoPlay, EveryPathFromTheTitleReachesItsEndingAndReturnsToTheTitle) {
    for (const Path& path : Paths) {
        SCOPED_TRACE(path.name);
        DemoCopy demo;
        Player player(demo.game);
        playPath(player, path);
        if (HasFatalFailure()) return;
        const nlohmann::json state = player.dump();
        EXPECT_EQ(state["LoadedScriptName"], "TITLE");
        EXPECT_EQ(state["CallDepth"], 0);
        EXPECT_EQ(state["S"].value("S028", 0), 0);
        EXPECT_EQ(state["V"].value("V020", 0), path.ending);
        EXPECT_EQ(state["F"], nlohmann::json(path.flags));
        EXPECT_EQ(state["LoopEffectName"], "") << "the rain stops with the night";
        EXPECT_NE(state["Backlog"].dump().find("――第一話　おわり――"), std::string::npos);
    }
}

// A player who names the hero: the plates and the narration say the name, the line
// that calls her by it plays its take without the name, and the ending rolls the
// credits with their own music before the title comes back.
TEST(DemoPlay, TheNamedHeroIsCalledByHerNameAndTheCreditsRollAtTheEnd) {
    DemoCopy demo;
    Player player(demo.game, "5000 dialog set Edit1 カイ\n5100 dialog press ＯＫ\n");
    playPath(player, Paths[0]);
    if (HasFatalFailure()) return;
    const nlohmann::json state = player.dump();
    const std::string backlog = state["Backlog"].dump();
    EXPECT_NE(backlog.find("\"カイ\""), std::string::npos) << "her name plate";
    EXPECT_NE(backlog.find("「カイ、油は足りているか」"), std::string::npos);
    EXPECT_EQ(backlog.find("ミナ"), std::string::npos);
    EXPECT_EQ(state["S"].value("S006", 0), 1);
    const auto& log = player.e().Log;
    auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    EXPECT_LT(at("dialog 名前の変更"), at("play voice V0002X"));
    EXPECT_EQ(at("play voice V0002"), std::ptrdiff_t(log.size())) << "the take with the default name";
    EXPECT_LT(at("play voice V0002X"), at("music 2")) << "the credits' music";
    EXPECT_EQ(state["LoadedScriptName"], "TITLE");
    EXPECT_EQ(state["EngineMode"], ModeScript);
}

TEST(DemoPlay, ASecondPlayFromTheTitleStartsAfresh) {
    DemoCopy demo;
    Player player(demo.game);
    playPath(player, Paths[2]);
    playPath(player, Paths[0]);
    if (HasFatalFailure()) return;
    const nlohmann::json state = player.dump();
    EXPECT_EQ(state["V"].value("V020", 0), Paths[0].ending);
    EXPECT_EQ(state["F"], nlohmann::json(Paths[0].flags));
}

TEST(DemoPlay, TheTitleAllowsNoSavingTheStoryDoesAndQuitQuits) {
    DemoCopy demo;
    Player player(demo.game);
    ASSERT_TRUE(player.reach(ClickMap));
    EXPECT_EQ(player.dump()["S"].value("S028", 0), 0);
    player.click(StartX, StartY);
    ASSERT_TRUE(player.reach(List));
    EXPECT_EQ(player.dump()["S"].value("S028", 0), 1);
    EXPECT_EQ(player.dump()["LoadedScriptName"], "CAPE");

    DemoCopy second;
    Player quitting(second.game, "0 answer ok\n");
    ASSERT_TRUE(quitting.reach(ClickMap));
    quitting.click(StartX, QuitY);
    quitting.run.runMs(2000);
    EXPECT_TRUE(quitting.e().loop.WindowClosed);
}

TEST(DemoPlay, TheTitleIsAlsoWhereTheMenuReturnsTo) {
    // The menu's return to the title loads "STITLE", which must lead to the same title.
    DemoCopy demo;
    Player player(demo.game);
    ASSERT_TRUE(player.reach(ClickMap));
    player.click(StartX, StartY);
    ASSERT_TRUE(player.reach(List));
    returnToTitle(player.e());
    ASSERT_TRUE(player.reach(ClickMap));
    EXPECT_EQ(player.dump()["LoadedScriptName"], "TITLE");
    EXPECT_EQ(player.dump()["S"].value("S028", 0), 0);
}

TEST(DemoPlay, TheDemoLetsThePlayerChooseTheStorm) {
    // However Mina gets ready, the taps on the barometer alone decide whether the storm
    // comes, and with it the rain.
    for (int taps : {1, 2, 4}) {
        SCOPED_TRACE(taps);
        Path path = Paths[0];
        path.taps = taps;
        bool storm = taps >= 2;
        DemoCopy demo;
        Player player(demo.game);
        ASSERT_TRUE(player.reach(ClickMap));
        player.click(StartX, StartY);
        player.pickFromList(2, path.spareCans);
        for (const Spot& spot : path.looks) player.pickOnMap(spot.x, spot.y);
        player.pickFromList(4, path.taps);
        player.pickInTree(path.branchY, path.leafY);
        if (storm) {
            ASSERT_TRUE(player.reach(List));
            EXPECT_EQ(player.dump()["LoopEffectName"], "RAIN");
        }
        EXPECT_EQ(player.dump()["F"].dump().find("F010") != std::string::npos, storm);
    }
}

TEST(DemoPlay, TheProgramStartsOnTheTitleAndItsStartButtonBeginsTheStory) {
    const std::string game = ORVANTE_DEMO_GAME;
    TempDir root;
    const std::string config = root.path + "/config";
    std::string output;
    ASSERT_EQ(runProgram({ORVANTE_TOOL_BIN, "setup", "--config-dir", config, "--cd-dir", game + "/"}, &output), 0)
        << output;
    auto title = playHeadless(game, config, "", 3000, &output);
    ASSERT_TRUE(title) << output;
    nlohmann::json state = nlohmann::json::parse(*title);
    EXPECT_EQ(state["LoadedScriptName"], "TITLE");
    EXPECT_EQ(state["SelectActive"], ClickMap);
    EXPECT_EQ(state["S"].value("S028", 0), 0);

    // The story asks the hero's name first; OK keeps the default.
    std::string input = "2000 move 560 396\n2100 click 560 396\n2600 dialog press ＯＫ\n";
    for (int at = 4000; at <= 16000; at += 2000) input += std::to_string(at) + " click 790 440\n";
    auto story = playHeadless(game, config, input, 20000, &output);
    ASSERT_TRUE(story) << output;
    state = nlohmann::json::parse(*story);
    EXPECT_EQ(state["LoadedScriptName"], "CAPE");
    EXPECT_EQ(state["S"].value("S028", 0), 1);
    EXPECT_EQ(state["SelectActive"], List) << "the question of the oil cans";
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// The storm itself, fought with the cards: a win keeps to the story's choice in the lamp
// room, a loss puts the light out; both end the night and return to the title.
TEST(DemoPlay, TheStormBattleWonOrLostReachesAnEnding) {
    struct Case {
        const char* name;
        uint32_t seed;
        bool bySuit;  // the cards laid by suit, or the first five
        bool won;
    } cases[] = {{"won laying by suit", 3, true, true}, {"lost laying the first five", 9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoCopy demo(true);
        Player player(demo.game, "", c.seed);
        player.bySuit = c.bySuit;
        playToTheNight(player, StormHeld);
        if (HasFatalFailure()) return;
        if (c.won) player.pickFromList(StormHeld.stormOptions, StormHeld.stormPick);
        ASSERT_TRUE(player.reach(ClickMap)) << "no title after the ending";
        const nlohmann::json state = player.dump();
        EXPECT_EQ(state["V"].value("V020", 0), c.won ? 2 : 3);
        EXPECT_EQ(state["S"].value("S093", 0), c.won ? 1 : 0);
        const std::string log = state["Log"].dump();
        EXPECT_NE(log.find("play voice battle_00_"), std::string::npos) << "the heroines speak";
        EXPECT_NE(log.find("window 0 "), std::string::npos) << "a hit shakes the window";
    }
}

}  // namespace
}  // namespace orv::test
