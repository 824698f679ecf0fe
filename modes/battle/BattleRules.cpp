// Cards, the heroines and the opponent's turn. The heroines' attack and their skills are
// in BattleSkills.cpp.
#include "modes/battle/BattleRules.h"

#include <algorithm>
#include <cstdio>

namespace orv {
namespace {

// This overload returns a reference into the bank, so hurt and endOpponentTurn write V directly
// through it. Heroine 2's hit points, for example, are V300.
int32_t& hitPoints(VariableBank& v, int heroine) { return v[heroineVariable(heroine, HitPoints)]; }
int32_t hitPoints(const VariableBank& v, int heroine) { return v[heroineVariable(heroine, HitPoints)]; }

// The opponents' effect numbers, one-target and all-target, by opponent 1..5.
constexpr int SingleTargetEffect[5] = {13, 13, 14, 14, 13};
// Both tables are indexed by opponentNumber - 1, which stays within 0..4 because that function
// turns anything outside 1..5 into 1.
constexpr int AllTargetEffect[5] = {15, 15, 15, 15, 16};

std::string effectName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "effects_%02d", number);
    return name;
}

// The damage after the defence bonus, in 64 bits so that no table value overflows.
int32_t reducedDamage(int32_t damage, int32_t defence) {
    // With damage 250 and a defence of 20 this gives 250 * 80 / 100 = 200.
    return int32_t(std::clamp<int64_t>(int64_t(damage) * (100 - defence) / 100, INT32_MIN, INT32_MAX));
}

void hurt(VariableBank& v, int heroine, int32_t damage) {
    // The result may fall below 0 and must stay so for now: endOpponentTurn recognises the
    // heroines who have just gone down by their negative hit points.
    hitPoints(v, heroine) = int32_t(std::clamp<int64_t>(int64_t(hitPoints(v, heroine)) - damage, INT32_MIN, INT32_MAX));
}

// A miss when the evasion chance wins against the draw.
bool misses(const BattleState& state, const RandomSource& random) { return 100 - state.evasion < random() % 100; }

// The first heroine still standing from `start` onward (mod 5); -1 when none is.
int standingFrom(const VariableBank& v, int start) {
    for (int n = 0; n < HeroineCount; ++n) {
        const int heroine = (start + n) % HeroineCount;
        if (hitPoints(v, heroine) > 0) return heroine;
    }
    return -1;
}

}  // namespace

// --- Cards and the hand -----------------------------------------------------------------

int32_t drawCard(const BattleState& state, const RandomSource& random) {
    const int32_t suit = random() % 4;
    // Cards are suit * 100 + number, so suit 2 with number 7 is 207. The number is at least 1, so
    // no card equals 0, the mark of an empty slot. While allTens is set, the second random value
    // is not asked for.
    const int32_t number = state.allTens ? 10 : random() % 10 + 1;
    return suit * 100 + number;
}

void fillHand(BattleState& state, const RandomSource& random) {
    for (int32_t& card : state.hand)
        if (card == 0) card = drawCard(state, random);
}

namespace {

template <size_t From, size_t To>
bool moveCard(std::array<int32_t, From>& from, std::array<int32_t, To>& to, int column) {
    // The range test has to come first, since it guards the array access after it.
    if (column < 0 || column >= int(From) || from[size_t(column)] == 0) return false;
    const auto free = std::find(to.begin(), to.end(), 0);
    // A full target row is detected before anything is written, so a failed move leaves both rows
    // unchanged.
    if (free == to.end()) return false;
    *free = from[size_t(column)];
    from[size_t(column)] = 0;
    return true;
}

}  // namespace

bool takeBackCard(BattleState& state, int column) { return moveCard(state.laid, state.hand, column); }
bool layCard(BattleState& state, int column) { return moveCard(state.hand, state.laid, column); }
bool allLaid(const BattleState& state) {
    return std::none_of(state.laid.begin(), state.laid.end(), [](int32_t card) { return card == 0; });
}

SuitCount countSuits(const BattleState& state) {
    SuitCount result;
    std::array<int, 4> counts{};
    for (int32_t card : state.laid) {
        if (card == 0) continue;
        const int suit = std::clamp(cardSuit(card), 0, 3);
        const int count = ++counts[size_t(suit)];
        // The tests are for equality on a running count, so later cards refine earlier results: a
        // fourth card of the suit sets 1.2 and a fifth replaces it with 1.5. Of five laid cards
        // only one suit can reach three, so specialKind is never overwritten by another suit.
        if (count == 3) result.specialKind = suit + 1;
        if (count == 4) result.factor = 1.2;
        if (count == 5) result.factor = 1.5;
    }
    return result;
}

// --- The heroines -----------------------------------------------------------------------

bool heroineCanAct(const VariableBank& v, int heroine) {
    // A heroine who is standing but has 0 skill points is passed over until endOpponentTurn gives
    // her some back.
    return hitPoints(v, heroine) > 0 && v[heroineVariable(heroine, SkillPoints)] != 0;
}

bool chooseActiveHeroine(BattleState& state, const VariableBank& v) {
    for (int n = 0; n < HeroineCount; ++n) {
        // The search begins with the active heroine herself, so she keeps her turn while she can
        // act. From 3 the order is 3, 4, 0, 1, 2.
        const int heroine = (std::clamp(state.active, 0, HeroineCount - 1) + n) % HeroineCount;
        if (heroineCanAct(v, heroine)) {
            state.active = heroine;
            return true;
        }
    }
    return false;
}

int32_t heroineSkillSet(const VariableBank& v) {
    // Starting at 3 means a value counts only from 4 up, and the strict comparison gives a tie to
    // the lower j. V123..V125 of 5, 7, 7 yield set 2.
    int32_t set = 0, highest = 3;
    for (int j = 1; j <= 3; ++j)
        if (v[size_t(122 + j)] > highest) {
            set = j;
            highest = v[size_t(122 + j)];
        }
    // The range covers V122..V125. V122 matters only here: when it is 4 or more and the other
    // three are low, the result stays 0 instead of becoming 4.
    const bool allLow = std::all_of(v.begin() + 122, v.begin() + 126, [](int32_t value) { return value < 4; });
    return allLow ? 4 : set;
}

int attackLine(int heroine) { return heroine == 0 ? 10 : 5; }
int victoryLine(int heroine) { return heroine == 0 ? 9 : 6; }
int hurtLine(int heroine) { return heroine == 0 ? 11 : 7; }
int downLine(int heroine) { return heroine == 0 ? 12 : 8; }

// --- The opponent's turn ----------------------------------------------------------------

int32_t opponentNumber(const VariableBank& v) {
    const int32_t number = v[605];
    return number >= 1 && number <= 5 ? number : 1;
}

int pickOpponentAttack(const VariableBank& v, int32_t r) {
    int32_t total = 0;
    for (int k = 0; k < 5; ++k) {
        // Each entry is a pair, V620 + 2k and V621 + 2k. The first holds kind * 1000 + weight, so
        // 2030 is kind 2 with weight 30; the second holds the damage.
        const int32_t weight = v[size_t(620 + 2 * k)] % 1000;
        // A weight of 0 (or below) is an attack the opponent never makes, even when the
        // running total already reaches the draw.
        if (weight <= 0) continue;
        total += weight;
        // With weights 30 and 70, draws 0..30 choose the first entry and 31..99 the second.
        if (total >= r) return k;
    }
    return -1;
}

StrikeOutcome opponentStrike(BattleState& state, VariableBank& v, const RandomSource& random) {
    StrikeOutcome result;
    const int k = pickOpponentAttack(v, random() % 100);
    if (k < 0) return result;
    int32_t damage = v[size_t(621 + 2 * k)];
    // The shield is used up as soon as an attack is chosen, before the miss is drawn, so an attack
    // that then misses still costs it. A shielded hit goes on with damage 0.
    if (state.shield > 0) {
        damage = 0;
        --state.shield;
    }
    // Kinds 0 and 2 strike one heroine, 1 and 3 all of them; 0 and 1 can be evaded, 2 and 3
    // cannot.
    const int32_t kind = v[size_t(620 + 2 * k)] / 1000;
    if (kind < 0 || kind > 3) return result;
    const bool mayMiss = kind == 0 || kind == 1;
    const bool allTargets = kind == 1 || kind == 3;
    const int opponent = opponentNumber(v);
    result.struck = true;
    BattleShow& show = result.show;
    show.popupKind = PopupDamage;
    show.popupValue = reducedDamage(damage, state.defence);
    if (!allTargets) {
        // The miss is decided before a target is drawn, so a missed attack asks for no further
        // random value. The effect stays empty, which makes playBattleShow stop after the sound.
        if (mayMiss && misses(state, random)) {
            result.missed = true;
            show.sound = "se70";
            show.popupKind = PopupNone;
            return result;
        }
        // A draw that lands on a fallen heroine passes to the next one standing: with heroine 2
        // down, both 2 and 3 strike heroine 3.
        const int target = standingFrom(v, random() % 5);
        if (target < 0) {
            result.struck = false;
            return result;
        }
        hurt(v, target, show.popupValue);
        show.effect = effectName(SingleTargetEffect[opponent - 1]);
        show.targetEntry = target;
        show.sound = "se66";
        show.hurtHeroine = target;
        return result;
    }
    std::array<bool, HeroineCount> hit{};
    for (int heroine = 0; heroine < HeroineCount; ++heroine) {
        // Each standing heroine gets a draw of her own, so some may evade while others are hit.
        // The short-circuit keeps fallen heroines and unavoidable attacks from using up random
        // values.
        if (hitPoints(v, heroine) <= 0 || (mayMiss && misses(state, random))) continue;
        hurt(v, heroine, show.popupValue);
        hit[size_t(heroine)] = true;
    }
    show.effect = effectName(AllTargetEffect[opponent - 1]);
    show.targetEntry = 5;
    show.sound = "se67";
    // A random heroine among those hit says her hurt line.
    const int start = random() % 5;
    // The loop ends at the first heroine hit; if all evaded, hurtHeroine stays -1 and nobody
    // speaks.
    for (int n = 0; n < HeroineCount && show.hurtHeroine < 0; ++n)
        if (hit[size_t((start + n) % HeroineCount)]) show.hurtHeroine = (start + n) % HeroineCount;
    return result;
}

bool anyHeroineStanding(const VariableBank& v) { return standingFrom(v, 0) >= 0; }

TurnEnd endOpponentTurn(BattleState& state, VariableBank& v) {
    TurnEnd result;
    state.defence = std::max(state.defence - 20, 0);
    // Evasion falls no lower than 20, at which misses succeeds for draws 81..99.
    state.evasion = std::max(state.evasion - 20, 20);
    // Only values below 0 are reported, so a heroine already set to 0 in an earlier turn does not
    // say her down line again.
    for (int heroine = 0; heroine < HeroineCount; ++heroine)
        if (hitPoints(v, heroine) < 0) {
            hitPoints(v, heroine) = 0;
            result.downed.push_back(heroine);
        }
    result.lost = !anyHeroineStanding(v);
    if (result.lost) return result;
    for (int heroine = 0; heroine < HeroineCount; ++heroine) {
        int32_t& sp = v[heroineVariable(heroine, SkillPoints)];
        const int32_t maximum = v[heroineVariable(heroine, MaximumSkillPoints)];
        // A fifth of the maximum comes back, never past the maximum: with a maximum of 240, 10
        // becomes 58 and 200 becomes 240. Fallen heroines regain theirs too.
        sp = int32_t(std::clamp<int64_t>(std::min<int64_t>(int64_t(sp) + maximum / 5, maximum), 0, INT32_MAX));
    }
    return result;
}

}  // namespace orv
