// The card battle on the headless platform: entering it from the script, laying cards
// by click, taking one back, a win and a loss that each go on with the next line, the
// battle that is over before it starts, and saving and the title meanwhile.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "modes/battle/BattleRules.h"
#include "script/Choices.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

using nlohmann::json;

// The variables a battle script prepares: five heroines of `hitPoints` (maximum 100),
// 100 SP of 500 and strength 16, and the opponent's lines `opponent`.
std::string battleScript(int hitPoints, const std::string& opponent) {
    // S093 receives the battle's result, 0 or 1. Starting it at 5 shows whether the battle wrote
    // it at all. S000 = 1 is the value that has to be back after the battle.
    std::string script = "!S000=1\n!S093=5\n";
    for (int i = 0; i < 5; ++i) {
        char lines[160];
        std::snprintf(lines, sizeof lines, "!V%d=%d\n!V%d=100\n!V%d=100\n!V%d=500\n!V%d=16\n", 100 + 100 * i,
                      hitPoints, 101 + 100 * i, 102 + 100 * i, 103 + 100 * i, 104 + 100 * i);
        script += lines;
    }
    // The line after *battle turns the result into a trace of its own: V010 is 2 after a win, 1
    // after a loss, and still 0 while the battle has not returned.
    return script + opponent + "*battle\n!V010=S093+1\nおわり\n\\\n";
}

// A strong opponent that does nothing when it strikes (all weights 0), three attacks a cycle.
const std::string IdleOpponent = "!V600=1000\n!V615=1000\n!V601=0\n!V602=1\n!V614=3\n!V605=2\n";

// Each `play` is a new headless run of the same game directory. Tests that compare two runs count
// on both dealing the same hand.
struct BattleGame {
    explicit BattleGame(const std::string& script) : game(Scripts{{"main", script}, {"STITLE", "タイトル\n\\\n"}}) {}
    json play(const std::string& input, int runMs) {
        std::string output;
        auto dump = playHeadless(game.dir, game.configDir, input, runMs, &output);
        EXPECT_TRUE(dump) << output;
        return dump ? json::parse(*dump) : json();
    }
    TestGame game;
};

// Clicks on the hand's columns at 2000 ms onward, 100 ms apart.
std::string handClicks(std::initializer_list<int> columns, int startMs = 2000) {
    // Column 0 lies at x = 250 and the columns are 80 pixels apart, so column 2 is clicked at 410.
    std::string input;
    int ms = startMs;
    for (int column : columns) {
        input += std::to_string(ms) + " click " + std::to_string(80 * column + 250) + " 540\n";
        ms += 100;
    }
    return input;
}

// A variable that the dump does not list counts as 0.
int32_t variable(const json& dump, const char* name) { return dump["V"].value(name, 0); }

TEST(BattleScreen, EntersWithSevenCardsAndSavingRefused) {
    BattleGame game(battleScript(50, IdleOpponent));
    const json dump = game.play("", 3000);
    EXPECT_EQ(dump["EngineMode"], 10);
    // The script had set 1; the battle puts 3 there for as long as it runs.
    EXPECT_EQ(dump["S"].value("S000", 0), 3);
    ASSERT_TRUE(dump.contains("Battle"));
    const json& battle = dump["Battle"];
    ASSERT_EQ(battle["Hand"].size(), 7u);
    for (const json& card : battle["Hand"]) {
        // The card codes are suit × 100 + number, with numbers from 1 to 10 and suits from 0 to 3.
        EXPECT_GE(card.get<int>() % 100, 1);
        EXPECT_LE(card.get<int>() % 100, 10);
        EXPECT_LE(card.get<int>() / 100, 3);
    }
    EXPECT_EQ(battle["Laid"], json({0, 0, 0, 0, 0}));
    EXPECT_EQ(battle["State"], StepWaiting);
    EXPECT_EQ(battle["Evasion"], 20);
    EXPECT_EQ(variable(dump, "V106"), 2) << "the attack bonus is the strength ÷ 8";
}

// A first run without input yields the hand and the variables. The rules then work out the attack
// on a copy of them, and a second run that plays the same five cards must arrive at the same
// numbers.
TEST(BattleScreen, FiveClicksStrikeAsTheRulesSay) {
    BattleGame game(battleScript(50, IdleOpponent));
    const json before = game.play("", 3000);
    BattleState s;
    // The clicks go through columns 0 to 4 in order and each card takes the first free slot, so
    // the laid row equals the first five cards of the hand.
    for (int i = 0; i < 5; ++i) s.laid[size_t(i)] = before["Battle"]["Hand"][size_t(i)].get<int32_t>();
    VariableBank v{};
    // The dump names its variables like "V102"; the digits after the letter are the index into the
    // bank.
    for (const auto& [name, value] : before["V"].items()) v[size_t(std::stoi(name.substr(1)))] = value.get<int32_t>();
    // This call also takes the cost out of `v`, which is where the expected V102 below comes from.
    const int32_t damage = resolveAttack(s, v).damage;
    ASSERT_GT(damage, 0) << "the seeded hand must strike for the test to show anything";

    // Three clicks more land while the attack is being shown, and are dropped.
    const json after = game.play(handClicks({0, 1, 2, 3, 4}) + handClicks({5, 6, 0}, 2800), 9000);
    EXPECT_EQ(variable(after, "V600"), 1000 - damage);
    // The opponent has three attacks a cycle to wait for, so after one attack there has been no
    // opponent's turn and the skill points have not grown back.
    EXPECT_EQ(variable(after, "V102"), v[102]);
    ASSERT_TRUE(after.contains("Battle"));
    EXPECT_EQ(after["Battle"]["State"], StepWaiting);
    EXPECT_EQ(after["Battle"]["Laid"], json({0, 0, 0, 0, 0}));
    EXPECT_EQ(after["Battle"]["Hand"][5], before["Battle"]["Hand"][5]) << "the unplayed cards stay";
    EXPECT_EQ(after["Battle"]["Hand"][6], before["Battle"]["Hand"][6]);
}

// Hand cards 2 and 4 go to laid slots 0 and 1, and the right click hits slot 0. Card 2 returns to
// hand slot 2, the first of the two free ones, while card 4 stays in slot 1 and does not move up.
TEST(BattleScreen, ARightClickTakesALaidCardBack) {
    BattleGame game(battleScript(50, IdleOpponent));
    const json before = game.play("", 3000);
    const json after = game.play(handClicks({2, 4}) + "2500 rclick 260 440\n", 3000);
    json hand = before["Battle"]["Hand"];
    EXPECT_EQ(after["Battle"]["Laid"], json({0, hand[4], 0, 0, 0}));
    json expected = hand;
    expected[4] = 0;
    EXPECT_EQ(after["Battle"]["Hand"], expected) << "the card went to the first free slot";
}

// In the first case the opponent has 1 point left and falls to the first attack. In the second,
// 100000 outlasts it, and the answer, kind 3 with a strength of 500, brings down all five heroines
// at once.
TEST(BattleScreen, AWinAndALossGoOnWithTheNextLine) {
    struct Case {
        const char* name;
        int hitPoints;
        std::string opponent;
        int32_t result;
    } cases[] = {
        {"won", 50, "!V600=1\n!V615=100\n!V602=0\n", 1},
        // Heroines of 10 hit points; one attack a cycle, then a strike at all for 500.
        {"lost", 10, "!V600=100000\n!V602=1\n!V614=1\n!V620=3100\n!V621=500\n", 0},
    };
    for (const Case& c : cases) {
        BattleGame game(battleScript(c.hitPoints, c.opponent));
        const json dump = game.play(handClicks({0, 1, 2, 3, 4}), 12000);
        EXPECT_EQ(dump["EngineMode"], 0) << c.name;
        EXPECT_FALSE(dump.contains("Battle")) << c.name;
        EXPECT_EQ(dump["S"].value("S093", 0), c.result) << c.name;
        // Expects 2 for the win and 1 for the loss. A script that stopped at *battle would leave
        // 0.
        EXPECT_EQ(variable(dump, "V010"), c.result + 1) << c.name << ": the line after the battle ran";
        EXPECT_EQ(dump["S"].value("S000", 0), 1) << c.name << ": saving is as it was before";
        EXPECT_EQ(dump["TextWait"], 1) << c.name;
    }
}

// However hard the hit, the window swings at most 24 pixels from its place.
TEST(BattleScreen, AHardHitShakesTheWindowWithinBounds) {
    std::string strong = battleScript(50, IdleOpponent);
    // The search finds heroine 0's line, the one of the heroine who attacks first. A strength of
    // 80000 gives her a bonus of 80000 ÷ 8 = 10000 against an opponent with 1000.
    strong.replace(strong.find("!V104=16"), 8, "!V104=80000");
    BattleGame game(strong);
    const json dump = game.play(handClicks({0, 1, 2, 3, 4}), 9000);
    ASSERT_LT(variable(dump, "V600"), 0) << "the hit won the battle";
    int largest = 0, moves = 0;
    for (const json& entry : dump["Log"]) {
        int dx = 0, dy = 0;
        // Log entries that are not a window move do not yield two numbers and are passed over.
        if (std::sscanf(entry.get<std::string>().c_str(), "window %d %d", &dx, &dy) != 2) continue;
        largest = std::max({largest, std::abs(dx), std::abs(dy)});
        ++moves;
    }
    // Makes sure that the window really swung several times and did not just jump once.
    EXPECT_GT(moves, 2);
    // Equality rather than an upper bound: a hit this hard must reach the limit as well as respect
    // it.
    EXPECT_EQ(largest, 24);
}

// The demo's own battle pictures, sounds and voices, with the battle of `battleScript`.
struct DemoBattle {
    // The battle script goes in as the second set of scripts. The demo's files are then copied
    // into the game directory.
    DemoBattle() : game(Scripts{{"main", ""}}, Scripts{{"main", battleScript(50, IdleOpponent)}}) {
        // Only files directly in the demo directory are copied, and they replace those of the same
        // name. qv_data.kvt is left out, so a file TestGame has put there under that name stays.
        for (const auto& entry : std::filesystem::directory_iterator(ORVANTE_DEMO_GAME))
            if (entry.is_regular_file() && entry.path().filename() != "qv_data.kvt")
                std::filesystem::copy_file(entry.path(), std::filesystem::path(game.dir) / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }
    TestGame game;
};

TEST(BattleScreen, TheSettingsTurnTheEffectsAndTheVoicesOff) {
    struct Case {
        const char* name;
        bool animations, voices;
    } cases[] = {{"both on", true, true}, {"animations off", false, true}, {"voices off", true, false}};
    for (const Case& c : cases) {
        DemoBattle demo;
        // The settings have to be in the configuration directory before playHeadless starts on
        // that same directory.
        SettingsStore store(demo.game.configDir);
        store.writeText("Software\\VORNHALDE", "KORDAVEN", "HT2BO1", c.animations ? "1" : "0");
        store.writeText("Software\\VORNHALDE", "KORDAVEN", "HT2BO2", c.voices ? "1" : "0");
        std::string output;
        const auto text = playHeadless(demo.game.dir, demo.game.configDir, handClicks({0, 1, 2, 3, 4}), 12000, &output);
        ASSERT_TRUE(text) << output;
        // Turns the log into one string in which each entry stands in quotation marks. The search
        // for "window" below includes the opening mark, so it matches only entries that begin with
        // that word.
        const std::string log = json::parse(*text)["Log"].dump();
        EXPECT_EQ(log.find("play voice battle_00_min") != std::string::npos, c.voices) << c.name;
        EXPECT_EQ(log.find("\"window ") != std::string::npos, c.animations) << c.name;
        // Guards against a run that is silent for another reason, which would make the case with
        // the voices off pass by itself.
        EXPECT_NE(log.find("play se se"), std::string::npos) << c.name << ": the sounds play either way";
    }
}

// The script gives skill points but no hit points, so all five heroines are down from the start.
// V600 is 0 too, and the battle still counts as lost: the heroines are looked at first.
TEST(BattleScreen, NobodyToFightWithLosesAtOnce) {
    std::string script = "!S093=5\n!V605=9\n!V600=0\n!V615=0\n";
    for (int i = 0; i < 5; ++i) script += "!V" + std::to_string(102 + 100 * i) + "=50\n";
    BattleGame game(script + "*battle\n!V010=S093+1\nおわり\n\\\n");
    const json dump = game.play("", 3000);
    EXPECT_EQ(dump["EngineMode"], 0);
    EXPECT_EQ(dump["S"].value("S093", 0), 0);
    EXPECT_EQ(variable(dump, "V010"), 1);
    // The 9 is outside 1 to 5, and the corrected number is written back to V605 rather than just
    // used.
    EXPECT_EQ(variable(dump, "V605"), 1);
}

TEST(BattleScreen, QuickSaveStaysRefusedDuringTheBattle) {
    BattleGame game(battleScript(50, IdleOpponent));
    const json dump = game.play("2500 key Q\n2600 key S\n", 3000);
    EXPECT_EQ(dump["EngineMode"], 10);
    EXPECT_FALSE(std::filesystem::exists(game.game.dir + "/save/save99.dat"));
    EXPECT_EQ(dump["DialogTitle"], "");
}

// Leaving by way of the title skips the normal end of the battle, so the old S000 has to be
// restored on this path too. The engine is driven directly here, because returnToTitle is called
// in the middle of the run.
TEST(BattleScreen, ReturningToTheTitleLeavesSavingAsBefore) {
    BattleGame game(battleScript(50, IdleOpponent));
    EngineRun run(game.game);
    run.runMs(3000);
    Engine& e = *run.engine;
    ASSERT_EQ(e.loop.EngineMode, ModeCardBattle);
    // Loading is switched off along with saving as long as the battle holds S000 at 3.
    EXPECT_FALSE(e.loop.controls.loadItem) << "the controls follow S000 = 3";
    returnToTitle(e);
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
    EXPECT_FALSE(e.battle.running);
    // 1 is what the script had set before the battle, so the 3 has not been carried over to the
    // title.
    EXPECT_EQ(e.vars.S[0], 1);
    EXPECT_EQ(e.script.CurrentScriptName, "STITLE");
    // Another second of running would bring out a battle step that was still pending and switched
    // the mode back.
    run.runMs(1000);
    EXPECT_EQ(e.loop.EngineMode, ModeScript) << "no click reaches a battle that has gone";
}

}  // namespace
}  // namespace orv::test
