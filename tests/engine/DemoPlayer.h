// Plays the demo game the way a player does: through the engine's own pointer handlers,
// clicking the page along wherever it waits and picking from its choices by position.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/StateDump.h"
#include "modes/battle/BattleRules.h"
#include "support/TestGame.h"

namespace orv::test {


// Choice states of the loop.
inline constexpr int List = 1, ClickMap = 4, Tree = 6;

// A place on the picture that no plate, hotspot or tree row of the demo covers.
inline constexpr int NeutralX = 790, NeutralY = 440;
// The training screen's confirm button.
inline constexpr int TrainingConfirmX = 740, TrainingConfirmY = 580;

// The demo copied into a fresh game directory, so that its read marks and global data
// start empty and stay out of the build tree.
// The story's paths are walked with the card battle skipped, as the setting "戦闘をスキップする"
// does, so that the cards' luck decides none of them; `battles` plays it.
struct DemoCopy {
    explicit DemoCopy(bool battles = false) : game(Scripts{{"main", ""}}) {
        if (!battles) SettingsStore(game.configDir).writeText("Software\\VORNHALDE", "KORDAVEN", "HT2BO3", "1");
        for (const auto& entry : std::filesystem::directory_iterator(ORVANTE_DEMO_GAME))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), std::filesystem::path(game.dir) / entry.path().filename(),
                              std::filesystem::copy_options::overwrite_existing);
    }
    TestGame game;
};

struct Player {
    explicit Player(const TestGame& game, const std::string& input = "", uint32_t seed = 1) : run(game, input, seed) {}

    Engine& e() { return *run.engine; }

    void move(int x, int y) {
        PBMouseMove(e(), x, y);
        run.passes(2);
    }
    void click(int x, int y) {
        move(x, y);
        PBMouseDown(e(), MouseButton::Left, x, y);
        PBMouseUp(e(), MouseButton::Left, x, y);
        run.passes(2);
    }

    // Clicks the page along until a choice of `kind` opens; false when another choice
    // opens first or the story stops asking.
    bool reach(int kind) {
        for (int step = 0; step < 400 && !e().loop.WindowClosed; ++step) {
            run.runMs(250);
            if (e().loop.EngineMode == ModeCardBattle) {
                layHand();
                continue;
            }
            if (e().loop.SelectActive == kind) return true;
            if (e().loop.SelectActive != 0) return false;
            if (e().loop.TextWait != WaitNone) click(NeutralX, NeutralY);
            // A training day goes by with the picks as they stand.
            if (e().loop.EngineMode == ModeTraining) click(TrainingConfirmX, TrainingConfirmY);
        }
        return false;
    }

    // Lays five cards in the card battle: with `bySuit`, those of the suit the hand holds
    // most of first, as a player who has read the rules does; else the first five.
    void layHand() {
        const BattleRun& battle = e().battle;
        int counts[4] = {};
        for (int32_t card : battle.state.hand) if (card != 0) ++counts[cardSuit(card) % 4];
        const int suit = bySuit ? int(std::max_element(counts, counts + 4) - counts) : -1;
        int laid = 0;
        for (bool preferred : {true, false})
            for (int column = 0; column < 7 && laid < 5 && battle.state.state == StepWaiting; ++column) {
                const int32_t card = battle.state.hand[size_t(column)];
                if (card == 0 || (suit >= 0 && (cardSuit(card) == suit) != preferred)) continue;
                click(80 * column + 250, 540);
                ++laid;
            }
    }

    // Option `index` (from 1) of a list of `count` plates.
    void pickFromList(int count, int index) {
        ASSERT_TRUE(reach(List)) << "no choice list";
        ASSERT_EQ(e().choices.OptionCount, count);
        click(400, 234 - 20 * count + 40 * (index - 1) + 20);
    }
    void pickOnMap(int x, int y) {
        ASSERT_TRUE(reach(ClickMap)) << "no click map";
        click(x, y);
    }
    // A branch in the tree's first column, then the leaf in the column it opens.
    void pickInTree(int branchY, int leafY) {
        ASSERT_TRUE(reach(Tree)) << "no selection tree";
        move(90, branchY);
        move(230, leafY);
        click(231, leafY + 1);
    }
    nlohmann::json dump() { return nlohmann::json::parse(stateDumpJson(e())); }

    EngineRun run;
    bool bySuit = true;
};

// The title's buttons and the lamp room's hotspots.
inline constexpr int StartX = 560, StartY = 396, LoadY = 462, QuitY = 528;
struct Spot {
    int x, y;
};
inline constexpr Spot Lens{400, 235}, OilCan{140, 365}, Latch{710, 180}, Logbook{640, 380};

struct Path {
    const char* name;
    int spareCans;             // 1 one can of oil, 2 a spare one as well
    Spot looks[3];             // what Mina checks in the lamp room
    int taps;                  // how often she taps the barometer
    int branchY, leafY;        // the grandfather's story
    int stormOptions, stormPick;  // the list in the storm (0: a calm night has none)
    int ending;
    std::vector<std::string> flags;  // the F flags set at the end
};

// From the title through the story along `path` up to the night.
inline void playToTheNight(Player& player, const Path& path) {
    ASSERT_TRUE(player.reach(ClickMap)) << "no title";
    player.click(StartX, StartY);
    player.run.runMs(500);
    player.pickFromList(2, path.spareCans);
    for (const Spot& spot : path.looks) player.pickOnMap(spot.x, spot.y);
    player.pickFromList(4, path.taps);
    player.pickInTree(path.branchY, path.leafY);
}

// From the title through the story along `path`, up to the title again.
inline void playPath(Player& player, const Path& path) {
    playToTheNight(player, path);
    if (path.stormOptions) player.pickFromList(path.stormOptions, path.stormPick);
    ASSERT_TRUE(player.reach(ClickMap)) << "no title after the ending";
}

// The night of the storm, kept alight: every kind of sound the demo has plays on it.
inline const Path StormHeld{"storm held", 2, {Lens, Latch, OilCan}, 4, 168, 168, 3, 2, 2,
                            {"F010", "F011", "F012", "F013", "F015", "F016"}};

}  // namespace orv::test
