// The card battle as a decision with two outcomes, won and lost. The cards are laid as a
// player would lay them (by the suit the hand holds most of, to win; the first five, to
// lose), and the battle is played out on the virtual clock; where the engine's generator
// deals against the wish, the battle is played again from the same moment with the
// generator seeded by the next of a few fixed seeds, so that both outcomes are found the
// same way on every run. An outcome no seed gives is left as it fell.
#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "modes/Modes.h"
#include "modes/battle/BattleRules.h"
#include "tools/EngineSnapshot.h"
#include "tools/ExploreDecisions.h"

namespace orv::tool {
namespace {

constexpr uint32_t Seeds = 16;
// A battle that has not ended after this many passes will not: it is left to the stretch.
constexpr int BattlePassLimit = 20000;
constexpr int HandColumns = 7, CardsLaid = 5;

bool battleOpen(Engine& e) {
    return e.loop.ConfirmKind == 0 && e.loop.EngineMode == ModeCardBattle && e.battle.running &&
           e.battle.state.state == StepWaiting && !e.loop.BusyEffect;
}

std::vector<std::string> battleOptions(Engine&) { return {"the battle won", "the battle lost"}; }

// To win, the cards of the suit the hand holds most of go first; to lose, the low cards
// of the suits it holds least of, so that the suits are mixed and the blows weak.
void layHand(Engine& e, bool toWin) {
    const BattleState& s = e.battle.state;
    std::array<int, 4> counts{};
    for (int32_t card : s.hand)
        if (card != 0) ++counts[size_t(cardSuit(card) % 4)];
    std::array<int, HandColumns> columns;
    for (int column = 0; column < HandColumns; ++column) columns[size_t(column)] = column;
    auto weight = [&](int column) {
        const int32_t card = s.hand[size_t(column)];
        const int count = counts[size_t(cardSuit(card) % 4)];
        return toWin ? -count : count * 100 + cardNumber(card);
    };
    std::stable_sort(columns.begin(), columns.end(), [&](int a, int b) { return weight(a) < weight(b); });
    int laid = 0;
    for (int column : columns) {
        if (laid == CardsLaid || s.state != StepWaiting) break;
        if (s.hand[size_t(column)] == 0) continue;
        battleClick(e, false, 80 * column + 282, 540);
        ++laid;
    }
}

// True when the battle ended, with its outcome in S093.
bool playOut(Engine& e, bool toWin) {
    for (int pass = 0; pass < BattlePassLimit && e.battle.running; ++pass) {
        if (battleOpen(e)) layHand(e, toWin);
        if (e.battle.running) runPass(e);
    }
    return !e.battle.running;
}

void takeOutcome(Engine& e, int index) {
    const bool toWin = index == 0;
    // The battles of one game start alike: the seed that gave an outcome last is tried
    // first (after the generator as it stands), which spares most of the replays.
    thread_local std::array<uint32_t, 2> lastSeed{0, 0};
    uint32_t& last = lastSeed[toWin ? 1 : 0];
    const EngineSnapshot start = takeSnapshot(e);
    std::vector<uint32_t> seeds{0};
    if (last != 0) seeds.push_back(last);
    for (uint32_t seed = 1; seed <= Seeds; ++seed)
        if (seed != last) seeds.push_back(seed);
    for (size_t i = 0; i < seeds.size(); ++i) {
        if (i > 0) {
            restoreSnapshot(e, start);
            e.random.seed(seeds[i]);
        }
        if (!playOut(e, toWin)) return;
        if ((e.vars.S[93] == 1) == toWin) {
            if (seeds[i] != 0) last = seeds[i];
            return;
        }
    }
}

}  // namespace

DecisionKind battleDecision() { return {"battle", battleOpen, battleOptions, takeOutcome, 1}; }

}  // namespace orv::tool
