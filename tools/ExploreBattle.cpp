// The card battle as a decision with two outcomes, won and lost. The cards are laid as a
// player would lay them (by the suit the hand holds most of, to win; the low cards of the
// suits it holds least of, to lose), and the battle is played out on the virtual clock.
//
// The outcome depends on the battle's start alone. The state hash leaves the generator
// out, so the first hand (dealt before the battle waits) and every later draw would
// depend on the path that happened to come here first, and on the worker that played it;
// instead each try deals the first hand afresh from the generator seeded by the next of
// a few fixed seeds, until the outcome is the one wished for. An outcome no seed gives
// is left as the last seed played it.
//
// Which skills fire is the cards' luck, and one played battle shows only a few of them.
// So that a path which reaches the battle counts all it can show, the shows the rules
// give from the battle's start (each heroine's attack and skills, her victory, hurt and
// down lines, every strike of the opponent, hit or missed) are played once through the
// engine, which reads their voices, sounds and effect animations as in a real battle:
// each once on a worker, since a show played again reads nothing new.
#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "modes/Modes.h"
#include "modes/battle/Battle.h"
#include "modes/battle/BattleRules.h"
#include "tools/EngineSnapshot.h"
#include "tools/ExploreDecisions.h"

namespace orv::tool {
namespace {

constexpr uint32_t Seeds = 16;
// A battle that has not ended after this many passes will not: it is left to the stretch.
constexpr int BattlePassLimit = 20000;
constexpr int HandColumns = 7, CardsLaid = 5;
// The draws an opponent's strike asks for after its pick: 0..4 hit (and choose the
// heroine from 0..4), 99 misses whenever the strike may miss.
constexpr int32_t StrikeDraws[] = {0, 1, 2, 3, 4, 99};

bool battleOpen(Engine& e) {
    return e.loop.ConfirmKind == 0 && e.loop.EngineMode == ModeCardBattle && e.battle.running &&
           e.battle.state.state == StepWaiting && !e.loop.BusyEffect;
}

std::vector<std::string> battleOptions(Engine&) { return {"the battle won", "the battle lost"}; }

// --- What the fighters can show ----------------------------------------------------------

// The shows that read the same pictures and sounds count once. The popup's number and the
// shake it gives only move what is already loaded, so a show is known without them.
std::string showName(const BattleShow& show) {
    return "battle show " + show.effect + " " + std::to_string(show.voiceHeroine) + " " + std::to_string(show.voiceLine) +
           " " + std::to_string(show.targetEntry) + " " + show.sound + " " + std::to_string(show.popupKind) + " " +
           std::to_string(show.hurtHeroine);
}

BattleShow lineOnly(int heroine, int line) {
    BattleShow show;
    show.voiceHeroine = heroine;
    show.voiceLine = line;
    return show;
}

// By their names.
std::map<std::string, BattleShow> fightersShows(const Engine& e) {
    const BattleState& start = e.battle.state;
    const VariableBank& v = e.vars.V;
    std::map<std::string, BattleShow> shows;
    auto add = [&](BattleShow show) {
        show.popupValue = std::min(show.popupValue, 1);
        shows.emplace(showName(show), show);
    };
    // Each heroine who can act may be chosen and lay a mixed hand or five cards of a suit.
    constexpr std::array<std::array<int32_t, LaidSize>, 5> Hands{{{1, 102, 203, 304, 5},
                                                                  {1, 2, 3, 4, 5},
                                                                  {101, 102, 103, 104, 105},
                                                                  {201, 202, 203, 204, 205},
                                                                  {301, 302, 303, 304, 305}}};
    for (int heroine = 0; heroine < HeroineCount; ++heroine) {
        if (!heroineCanAct(v, heroine)) continue;
        for (const auto& laid : Hands) {
            BattleState state = start;
            VariableBank bank = v;
            state.active = heroine;
            state.laid = laid;
            add(resolveAttack(state, bank).show);
        }
        add(lineOnly(heroine, victoryLine(heroine)));
    }
    // Every strike the opponent's table can pick, with each way its draws can fall; a
    // heroine a strike hurts may go down under the strikes of later turns.
    std::array<bool, HeroineCount> canGoDown{};
    for (int32_t pick = 0; pick < 100; ++pick)
        for (int32_t draw : StrikeDraws) {
            BattleState state = start;
            VariableBank bank = v;
            bool first = true;
            const RandomSource random = [&] { return std::exchange(first, false) ? pick : draw; };
            const StrikeOutcome strike = opponentStrike(state, bank, random);
            if (!strike.struck) continue;
            add(strike.show);
            for (int heroine = 0; heroine < HeroineCount; ++heroine) {
                const int hp = heroineVariable(heroine, HitPoints);
                if (bank[size_t(hp)] < v[size_t(hp)]) canGoDown[size_t(heroine)] = true;
            }
        }
    for (int heroine = 0; heroine < HeroineCount; ++heroine)
        if (canGoDown[size_t(heroine)]) add(lineOnly(heroine, downLine(heroine)));
    return shows;
}

// --- Playing a battle out ----------------------------------------------------------------

// To win, the cards of the suit the hand holds most of go first. To lose, the lowest
// cards go first, no more than two of a suit while the hand allows, so that the blows
// are weak and no skill fires.
void layHand(Engine& e, bool toWin) {
    const BattleState& s = e.battle.state;
    std::array<int, 4> counts{};
    for (int32_t card : s.hand)
        if (card != 0) ++counts[size_t(cardSuit(card) % 4)];
    std::vector<int> columns;
    for (int column = 0; column < HandColumns; ++column)
        if (s.hand[size_t(column)] != 0) columns.push_back(column);
    auto suitOf = [&](int column) { return size_t(cardSuit(s.hand[size_t(column)]) % 4); };
    if (toWin) {
        std::stable_sort(columns.begin(), columns.end(), [&](int a, int b) { return counts[suitOf(a)] > counts[suitOf(b)]; });
    } else {
        std::stable_sort(columns.begin(), columns.end(), [&](int a, int b) {
            return cardNumber(s.hand[size_t(a)]) < cardNumber(s.hand[size_t(b)]);
        });
        std::array<int, 4> taken{};
        std::stable_partition(columns.begin(), columns.end(), [&](int column) { return taken[suitOf(column)]++ < 2; });
    }
    // A laid card leaves its column empty: the columns to click stay as they were.
    int laid = 0;
    for (int column : columns) {
        if (laid == CardsLaid || s.state != StepWaiting) break;
        battleClick(e, false, 80 * column + 282, 540);
        ++laid;
    }
}

// The first hand dealt again, and all that follows drawn, from the generator seeded so.
void dealAfresh(Engine& e, uint32_t seed) {
    e.random.seed(seed);
    BattleState& s = e.battle.state;
    s.hand.fill(0);
    fillHand(s, [&e] { return e.random.next(); });
    drawBattleScreen(e);
    showBattleScreen(e);
}

// True when the battle ended, with its outcome in S093.
bool playOut(Engine& e, bool toWin) {
    for (int pass = 0; pass < BattlePassLimit && e.battle.running; ++pass) {
        if (battleOpen(e)) layHand(e, toWin);
        if (e.battle.running) runPass(e);
    }
    return !e.battle.running;
}

// What a battle's course depends on besides the seed: the V bank and the battle's own
// state, its first hand aside (it is dealt again).
std::string battleStart(const Engine& e) {
    const BattleState& s = e.battle.state;
    std::vector<int32_t> words(e.vars.V.begin(), e.vars.V.end());
    words.insert(words.end(), s.laid.begin(), s.laid.end());
    for (int32_t word : {s.active, s.multiplier, s.defence, s.evasion, s.shield, int32_t(s.allTens), s.attacksLeft,
                         s.state, s.popupKind, s.popupValue})
        words.push_back(word);
    return std::string(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(int32_t));
}

// The battles of one game mostly start alike. The seed that gives each outcome (the first
// of the fixed seeds that does, or the last when none does) is kept, over every worker
// and run, so that a battle met again is played once; it is the same seed whoever finds
// it.
class SeedBook {
public:
    std::optional<uint32_t> find(const std::string& start, bool toWin) {
        std::lock_guard lock(mutex_);
        auto at = seeds_.find({start, toWin});
        return at == seeds_.end() ? std::nullopt : std::optional<uint32_t>(at->second);
    }
    void keep(const std::string& start, bool toWin, uint32_t seed) {
        std::lock_guard lock(mutex_);
        seeds_.emplace(std::pair{start, toWin}, seed);
    }

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, bool>, uint32_t> seeds_;
};

SeedBook& seedBook() {
    static SeedBook book;
    return book;
}

void takeOutcome(Engine& e, int index) {
    const bool toWin = index == 0;
    const EngineSnapshot start = takeSnapshot(e);
    // Once for the battle's two outcomes: the shows change nothing a path goes on with.
    if (toWin) {
        WorkerMemory* memory = workerMemory(e);
        for (const auto& [name, show] : fightersShows(e))
            if (!memory || memory->firstTime(name)) playBattleShow(e, show);
        restoreSnapshot(e, start);
    }
    const std::string key = battleStart(e);
    if (const std::optional<uint32_t> seed = seedBook().find(key, toWin)) {
        dealAfresh(e, *seed);
        playOut(e, toWin);
        return;
    }
    for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        if (seed > 1) restoreSnapshot(e, start);
        dealAfresh(e, seed);
        if (!playOut(e, toWin)) return;
        if ((e.vars.S[93] == 1) == toWin || seed == Seeds) {
            seedBook().keep(key, toWin, seed);
            return;
        }
    }
}

}  // namespace

DecisionKind battleDecision() { return {"battle", battleOpen, battleOptions, takeOutcome, 1}; }

}  // namespace orv::tool
