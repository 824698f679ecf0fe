// The card battle's rules without a screen: cards, suits, the plain attack and every
// skill, heroine 0's skill sets, the opponent's weighted attacks, misses, the shield and
// the end of the opponent's turn.
#include <gtest/gtest.h>

#include <deque>

#include "modes/battle/BattleRules.h"

namespace orv {
namespace {

// Hands out the given values in order; a rule asking for more fails the test.
struct FixedRandom {
    // The values are copied into a deque, which `source()` then empties from the front, one value
    // for each draw.
    explicit FixedRandom(std::initializer_list<int32_t> values) : values(values) {}
    RandomSource source() {
        // The lambda captures `this`, so the FixedRandom must outlive the source it hands out.
        // Sources taken from the same object share one queue: a second `source()` goes on where
        // the first stopped.
        return [this] {
            if (values.empty()) {
                // ADD_FAILURE does not abort, so the rule goes on with a 0 and the remaining
                // checks of the test still run.
                ADD_FAILURE() << "the rule asked for more random numbers than expected";
                return 0;
            }
            const int32_t value = values.front();
            values.pop_front();
            return value;
        };
    }
    // Left public so that a test can check that it is empty afterwards, which catches a rule that
    // draws too few numbers, and can shorten it before the run.
    std::deque<int32_t> values;
};

// Returns a reference into the bank, so the tests both read and set a heroine's value through it.
int32_t& hp(VariableBank& v, int heroine) { return v[size_t(heroineVariable(heroine, HitPoints))]; }
int32_t& sp(VariableBank& v, int heroine) { return v[size_t(heroineVariable(heroine, SkillPoints))]; }

// Five heroines with 50 of 100 hit points, `skillPoints` SP of 500 and an attack bonus
// of 10; an opponent with a defence of 20.
VariableBank standardBank(int32_t skillPoints = 500) {
    // The braces set the whole bank to 0. That matters for V122 to V125: with these at 0, heroine
    // 0 falls into skill set 4 unless a test raises one of them.
    VariableBank v{};
    for (int i = 0; i < HeroineCount; ++i) {
        hp(v, i) = 50;
        v[size_t(heroineVariable(i, MaximumHitPoints))] = 100;
        sp(v, i) = skillPoints;
        v[size_t(heroineVariable(i, MaximumSkillPoints))] = 500;
        v[size_t(heroineVariable(i, AttackBonus))] = 10;
    }
    // V600 holds what the opponent has left, V601 the defence in percent and V605 the opponent's
    // number.
    v[600] = 1000;
    v[601] = 20;
    v[605] = 1;
    return v;
}

// Three cards of `suit` and two of others, numbers adding up to 20.
BattleState threeOfSuit(int suit) {
    BattleState s;
    // The two other suits differ from `suit` and from each other, so the count is 3, 1, 1 and the
    // factor stays at 1.0. Suit 3 wraps round to 0 and 1.
    const int other = (suit + 1) % 4, third = (suit + 2) % 4;
    // A card is suit × 100 + number. For suit 2 the row is 204, 204, 204, 304, 4, and 5 × 4 gives
    // the sum of 20.
    s.laid = {suit * 100 + 4, suit * 100 + 4, suit * 100 + 4, other * 100 + 4, third * 100 + 4};
    return s;
}

// Three or more cards of one suit make the kind suit + 1, and 0 means that no suit got that far.
// Three cards give the factor 1.0, four 1.2 and five 1.5. A card below 100, such as 4, belongs to
// suit 0.
TEST(BattleRules, SuitsDecideTheKindAndTheFactor) {
    struct Case {
        const char* name;
        std::array<int32_t, 5> laid;
        int kind;
        double factor;
    } cases[] = {
        {"five of suit 2", {201, 202, 203, 204, 205}, 3, 1.5},
        {"four of suit 0", {1, 2, 3, 4, 305}, 1, 1.2},
        {"three of suit 3", {301, 302, 303, 4, 105}, 4, 1.0},
        {"two and two", {1, 2, 103, 104, 205}, 0, 1.0},
    };
    for (const Case& c : cases) {
        BattleState s;
        s.laid = c.laid;
        const SuitCount count = countSuits(s);
        EXPECT_EQ(count.specialKind, c.kind) << c.name;
        EXPECT_DOUBLE_EQ(count.factor, c.factor) << c.name;
    }
}

// No suit appears more than twice in the laid row, so this is the attack without a skill. The
// damage is cut to a whole number before the multiplier is applied: 14.4 becomes 14 and three
// times that is 42, where multiplying first would give 43.
TEST(BattleRules, ThePlainAttackCostsFortySkillPoints) {
    struct Case {
        const char* name;
        int32_t skillPoints;
        int multiplier;
        int32_t damage, skillPointsAfter;
    } cases[] = {
        // Laid 1+2+1+2+2 = 8, bonus 10: 18 × 80 % = 14.
        {"forty pays in full", 40, 1, 14, 0},
        {"thirty-nine scales the damage", 39, 1, 14 * 39 / 40, 0},
        {"none left does nothing", 0, 1, 0, 0},
        {"below none does not heal the opponent", -20, 1, 0, 0},
        {"the multiplier counts", 100, 3, 42, 60},
        {"a multiplier above 8 counts as 8", 100, 20, 112, 60},
        {"a multiplier of 0 counts as 1", 100, 0, 14, 60},
    };
    for (const Case& c : cases) {
        // resolveAttack writes the skill points back, so each case needs a bank of its own.
        VariableBank v = standardBank(c.skillPoints);
        BattleState s;
        s.laid = {1, 102, 201, 302, 2};
        s.multiplier = c.multiplier;
        const AttackOutcome attack = resolveAttack(s, v);
        EXPECT_EQ(attack.damage, c.damage) << c.name;
        // The cost stops at what is there: 39 goes to 0 rather than -1, and a stored -20 is raised
        // to 0.
        EXPECT_EQ(sp(v, 0), c.skillPointsAfter) << c.name;
        // An attack uses the multiplier up, even one that did no damage for want of skill points.
        EXPECT_EQ(s.multiplier, 1) << c.name;
        EXPECT_EQ(attack.show.effect, "effects_01") << c.name;
        EXPECT_EQ(attack.show.popupKind, PopupAttack) << c.name;
    }
}

TEST(BattleRules, TheSuitFactorTruncatesTheDamage) {
    VariableBank v = standardBank();
    BattleState s;
    s.laid = {301, 302, 303, 304, 305};  // heroine 3's kind 4: a power-up, no damage...
    s.active = 1;                        // ...so heroine 1, whose kind 4 is a shield
    // Without a defence the suit factor is the only step that leaves a fraction.
    v[601] = 0;
    EXPECT_EQ(resolveAttack(s, v).damage, 0);
    // Starting from a new state drops what the first attack left behind. The bank can stay,
    // because heroine 1 paid for that attack and heroine 3 still has her 500 skill points.
    s = BattleState{};
    s.active = 3;
    s.laid = {1, 2, 3, 4, 107};  // heroine 3's kind 1: strike 180 ×4 of (10 + 17) × 1.2
    // 27 × 1.2 = 32.4 is cut to 32 before the four-fold strike, which makes 128. Cutting after it
    // would give 129.
    EXPECT_EQ(resolveAttack(s, v).damage, int(27 * 1.2) * 4);
}

// A selector counts from 4 upward. The highest of V122 to V125 names set 0 to 3, the earlier one
// wins a tie, and set 4 is the fallback when none reaches 4.
TEST(BattleRules, HeroineZeroSkillSetFollowsHerHighestSelector) {
    struct Case {
        const char* name;
        int32_t v122, v123, v124, v125;
        int32_t set;
    } cases[] = {
        {"all below 4", 3, 3, 3, 3, 4},
        {"only the first high", 4, 0, 0, 0, 0},
        {"the second highest", 0, 5, 4, 0, 1},
        {"the third", 0, 4, 6, 5, 2},
        {"the fourth", 0, 0, 0, 9, 3},
        {"a tie goes to the first", 0, 7, 7, 7, 1},
    };
    for (const Case& c : cases) {
        VariableBank v{};
        v[122] = c.v122, v[123] = c.v123, v[124] = c.v124, v[125] = c.v125;
        EXPECT_EQ(heroineSkillSet(v), c.set) << c.name;
    }
}

// Every skill row with B + D = 10 + 24 = 34 (laid 20, defence 20 %) and the damage D = 24.
TEST(BattleRules, EverySkillRow) {
    // `skillPoints` is the input; the numbers after it are expected results. `damage` is 24 times
    // the strike's factor, so 96 is a four-fold strike and 72 a three-fold one. `hitPoints` is
    // what heroine 3 has afterwards, whoever acted. `set` matters only for heroine 0.
    struct Case {
        const char* name;
        int heroine, set, kind;
        int32_t skillPoints;
        int32_t damage, skillPointsAfter, multiplier, defence, evasion, hitPoints, opponentDefence;
        int32_t shield;
        bool tens;
    } cases[] = {
        {"0/0 strike", 0, 0, 1, 500, 96, 260, 1, 0, 20, 50, 20, 0, false},
        {"0/0 strike short of SP", 0, 0, 1, 239, 48, 0, 1, 0, 20, 50, 20, 0, false},
        {"0/0 power-up", 0, 0, 2, 500, 0, 380, 3, 0, 20, 50, 20, 0, false},
        {"0/0 power-up short of SP", 0, 0, 2, 100, 0, 0, 1, 0, 20, 50, 20, 0, false},
        {"0/0 break", 0, 0, 3, 500, 0, 400, 1, 0, 20, 50, 15, 0, false},
        {"0/0 break short of SP", 0, 0, 3, 99, 0, 0, 1, 0, 20, 50, 18, 0, false},
        {"0/0 guard and evade", 0, 0, 4, 500, 0, 380, 1, 17, 37, 50, 20, 0, false},
        {"0/1 heal", 0, 1, 1, 500, 0, 380, 1, 0, 20, 95, 20, 0, false},
        {"0/1 strike", 0, 1, 2, 500, 96, 260, 1, 0, 20, 50, 20, 0, false},
        {"0/1 power-up", 0, 1, 3, 500, 0, 380, 3, 0, 20, 50, 20, 0, false},
        {"0/1 evade", 0, 1, 4, 500, 0, 400, 1, 0, 54, 50, 20, 0, false},
        {"0/2 strike", 0, 2, 1, 500, 96, 260, 1, 0, 20, 50, 20, 0, false},
        {"0/2 guard", 0, 2, 2, 500, 0, 380, 1, 34, 20, 50, 20, 0, false},
        {"0/2 shield", 0, 2, 3, 500, 0, 400, 1, 0, 20, 50, 20, 1, false},
        {"0/2 guard and evade", 0, 2, 4, 500, 0, 380, 1, 17, 37, 50, 20, 0, false},
        {"0/3 tens", 0, 3, 1, 500, 0, 380, 1, 0, 20, 50, 20, 0, true},
        {"0/3 evade", 0, 3, 2, 500, 0, 380, 1, 0, 54, 50, 20, 0, false},
        {"0/3 strike", 0, 3, 3, 500, 96, 260, 1, 0, 20, 50, 20, 0, false},
        {"0/3 break", 0, 3, 4, 500, 0, 380, 1, 0, 20, 50, 9, 0, false},
        {"0/4 strike", 0, 4, 1, 500, 72, 300, 1, 0, 20, 50, 20, 0, false},
        {"0/4 strike short of SP", 0, 4, 1, 199, 48, 0, 1, 0, 20, 50, 20, 0, false},
        {"0/4 guard", 0, 4, 2, 500, 0, 380, 1, 30, 20, 50, 20, 0, false},
        {"0/4 power-up", 0, 4, 3, 500, 0, 380, 3, 0, 20, 50, 20, 0, false},
        {"0/4 break", 0, 4, 4, 500, 0, 380, 1, 0, 20, 50, 16, 0, false},
        {"1 power-up", 1, 0, 1, 500, 0, 420, 3, 0, 20, 50, 20, 0, false},
        {"1 tens", 1, 0, 2, 500, 0, 440, 1, 0, 20, 50, 20, 0, true},
        {"1 tens with less SP than it costs", 1, 0, 2, 55, 0, 0, 1, 0, 20, 50, 20, 0, true},
        {"1 strike", 1, 0, 3, 500, 72, 380, 1, 0, 20, 50, 20, 0, false},
        {"1 shield", 1, 0, 4, 500, 0, 420, 1, 0, 20, 50, 20, 1, false},
        {"2 power-up", 2, 0, 1, 500, 0, 400, 3, 0, 20, 50, 20, 0, false},
        {"2 strike", 2, 0, 2, 500, 72, 380, 1, 0, 20, 50, 20, 0, false},
        {"2 guard", 2, 0, 3, 500, 0, 420, 1, 34, 20, 50, 20, 0, false},
        {"2 guard short of SP", 2, 0, 3, 10, 0, 0, 1, 17, 20, 50, 20, 0, false},
        {"2 heal", 2, 0, 4, 500, 0, 400, 1, 0, 20, 92, 20, 0, false},
        {"3 strike", 3, 0, 1, 500, 96, 320, 1, 0, 20, 50, 20, 0, false},
        {"3 second strike", 3, 0, 2, 500, 72, 400, 1, 0, 20, 50, 20, 0, false},
        {"3 evade", 3, 0, 3, 500, 0, 420, 1, 0, 54, 50, 20, 0, false},
        {"3 power-up", 3, 0, 4, 500, 0, 400, 3, 0, 20, 50, 20, 0, false},
        {"4 guard", 4, 0, 1, 500, 0, 440, 1, 34, 20, 50, 20, 0, false},
        {"4 heal up to the maximum", 4, 0, 2, 500, 0, 420, 1, 0, 20, 100, 20, 0, false},
        {"4 evade", 4, 0, 3, 500, 0, 420, 1, 0, 54, 50, 20, 0, false},
        {"4 strike", 4, 0, 4, 500, 72, 350, 1, 0, 20, 50, 20, 0, false},
    };
    for (const Case& c : cases) {
        VariableBank v = standardBank(c.skillPoints);
        // Heroine 0's selectors for sets 1..3 (V123..V125), or one of 4 for set 0.
        if (c.heroine == 0 && c.set == 0) v[122] = 4;
        // Set 1 raises V123, set 2 V124 and set 3 V125 to 5, above the threshold of 4. Set 4 needs
        // no line, since all four selectors are already 0.
        if (c.heroine == 0 && c.set >= 1 && c.set <= 3) v[size_t(122 + c.set)] = 5;
        // Kind is suit + 1, so kind 1 is reached with three cards of suit 0.
        BattleState s = threeOfSuit(c.kind - 1);
        s.active = c.heroine;
        const AttackOutcome attack = resolveAttack(s, v);
        // The chosen set is stored in V126. The selectors stay at 0 when heroines 1 to 4 act, and
        // 4 is expected there too.
        EXPECT_EQ(v[126], c.heroine == 0 ? c.set : 4) << c.name;
        EXPECT_EQ(attack.damage, c.damage) << c.name;
        // Too few skill points do not prevent a skill: what is left is spent down to 0 and the
        // effect is usually weaker. With 239 of the 240 needed, the strike of set 0 drops from 96
        // to 48.
        EXPECT_EQ(sp(v, c.heroine), c.skillPointsAfter) << c.name;
        // A fully paid power-up leaves 3 for the following attack. One that is short of points
        // leaves 1, the same as the other skills.
        EXPECT_EQ(s.multiplier, c.multiplier) << c.name;
        EXPECT_EQ(s.defence, c.defence) << c.name;
        // A new state starts with an evasion of 20, so a full evade reads 20 + 34 = 54 and the
        // combined guard and evade 20 + 17 = 37.
        EXPECT_EQ(s.evasion, c.evasion) << c.name;
        // Healing reaches heroine 3 although heroine 0, 2 or 4 casts it, and stops at her maximum
        // of 100.
        EXPECT_EQ(hp(v, 3), c.hitPoints) << c.name;
        // A break lowers the stored defence itself, so it also counts for later attacks: 20 falls
        // to 15 when set 0's break is paid in full and to 18 when it is not.
        EXPECT_EQ(v[601], c.opponentDefence) << c.name;
        EXPECT_EQ(s.shield, c.shield) << c.name;
        // Here being short of points changes nothing: heroine 1 gets the flag with 55 of the 60 it
        // costs.
        EXPECT_EQ(s.allTens, c.tens) << c.name;
        EXPECT_FALSE(attack.show.effect.empty()) << c.name;
    }
}

// The guard would bring the defence to 70 + 34 = 104. The evasion is not touched by this skill,
// yet its 90 is cut as well, so the limit applies to both values whichever one the skill raises.
TEST(BattleRules, BonusesAreCutToEightyAfterASkill) {
    VariableBank v = standardBank();
    BattleState s = threeOfSuit(2);  // heroine 2's guard: +34
    s.active = 2;
    s.defence = 70;
    s.evasion = 90;
    resolveAttack(s, v);
    EXPECT_EQ(s.defence, 80);
    EXPECT_EQ(s.evasion, 80);
}

TEST(BattleRules, CardsTakeTheSuitFirstAndTensWhileTheFlagIsUp) {
    BattleState s;
    FixedRandom random{6, 13, 3};
    EXPECT_EQ(drawCard(s, random.source()), 204);  // suit 6 mod 4, number 13 mod 10 + 1
    s.allTens = true;
    EXPECT_EQ(drawCard(s, random.source()), 310);
    // With the flag up a card takes one random number, for its suit. The 3 was the last value, so
    // a draw for the card's number would have failed in FixedRandom.
    EXPECT_TRUE(random.values.empty());
}

// A laid or taken card leaves a 0 behind and the others keep their places. Hand slots 0 and 3 are
// both free when 101 comes back, and it goes to slot 0. Laying or taking from an empty slot is
// refused with false.
TEST(BattleRules, LayingAndTakingBackUseTheFirstFreeSlot) {
    BattleState s;
    s.hand = {101, 102, 103, 104, 105, 106, 107};
    EXPECT_TRUE(layCard(s, 3));
    EXPECT_TRUE(layCard(s, 0));
    EXPECT_FALSE(layCard(s, 3)) << "an empty hand slot";
    EXPECT_EQ(s.laid[0], 104);
    EXPECT_EQ(s.laid[1], 101);
    EXPECT_TRUE(takeBackCard(s, 1));
    EXPECT_EQ(s.hand[0], 101);
    EXPECT_FALSE(takeBackCard(s, 1));
    EXPECT_FALSE(takeBackCard(s, 7)) << "outside the row";
}

// The search begins with the current heroine and goes round from 4 to 0. Acting needs both hit
// points and skill points above 0: in the last case heroine 2 has 5 hit points but no skill
// points. If nobody qualifies, `active` keeps its value.
TEST(BattleRules, TheActiveHeroineIsTheFirstWhoCanAct) {
    struct Case {
        const char* name;
        int active;
        std::array<int32_t, 5> hitPoints, skillPoints;
        bool found;
        int chosen;
    } cases[] = {
        {"the current one", 2, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, true, 2},
        {"past a down one", 3, {1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, true, 4},
        {"past one without SP, wrapping", 4, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, true, 1},
        {"nobody", 1, {0, -3, 5, 0, 0}, {9, 9, 0, 9, 9}, false, 1},
    };
    for (const Case& c : cases) {
        VariableBank v{};
        for (int i = 0; i < 5; ++i) hp(v, i) = c.hitPoints[size_t(i)], sp(v, i) = c.skillPoints[size_t(i)];
        BattleState s;
        s.active = c.active;
        EXPECT_EQ(chooseActiveHeroine(s, v), c.found) << c.name;
        EXPECT_EQ(s.active, c.chosen) << c.name;
    }
}

// An entry is kind × 1000 + weight, so 1030 is kind 1 with weight 30. The weights are added up
// until the total reaches the draw: 30, then 60 for a draw of 45, which picks entry 1. Entries of
// weight 0 are passed over even at draw 0. The result is the entry's index, or -1 for none.
TEST(BattleRules, TheWeightedPickNeverChoosesAWeightOfZero) {
    struct Case {
        const char* name;
        std::array<int32_t, 5> entries;
        int32_t r;
        int chosen;
    } cases[] = {
        {"the first reaching the draw", {30, 1030, 40, 0, 0}, 45, 1},
        {"a total equal to the draw", {30, 30, 40, 0, 0}, 30, 0},
        {"a leading weight 0 at draw 0", {0, 2050, 50, 0, 0}, 0, 1},
        {"a kind without weight", {3000, 3000, 100, 0, 0}, 0, 2},
        {"all weights 0", {0, 1000, 2000, 0, 0}, 0, -1},
        {"totals short of the draw", {10, 10, 10, 10, 10}, 80, -1},
    };
    for (const Case& c : cases) {
        VariableBank v{};
        // Entries sit in every second variable, V620 to V628. The one after each, such as V621,
        // holds the strength of that attack.
        for (int k = 0; k < 5; ++k) v[size_t(620 + 2 * k)] = c.entries[size_t(k)];
        EXPECT_EQ(pickOpponentAttack(v, c.r), c.chosen) << c.name;
    }
}

// The strike misses when the draw is greater than 100 - evasion, so with an evasion of 80 a draw
// of 21 misses and 20 still hits.
TEST(BattleRules, EvasionDecidesAMissAgainstTheDraw) {
    struct Case {
        const char* name;
        int32_t evasion, missDraw;
        bool missed;
    } cases[] = {
        {"evasion 80, draw 21", 80, 21, true},
        {"evasion 80, draw 20", 80, 20, false},
        {"evasion 20, draw 81", 20, 81, true},
        {"evasion 20, draw 80", 20, 80, false},
    };
    for (const Case& c : cases) {
        VariableBank v = standardBank();
        v[620] = 100;  // kind 0, always chosen
        v[621] = 30;
        BattleState s;
        s.evasion = c.evasion;
        s.defence = 50;
        FixedRandom random{0, c.missDraw, 7};  // the pick, the miss test, the first target
        // A miss ends the strike before a target is drawn, so the 7 must not be waiting in the
        // queue when it is checked for being empty.
        if (c.missed) random.values.pop_back();
        const StrikeOutcome strike = opponentStrike(s, v, random.source());
        EXPECT_EQ(strike.missed, c.missed) << c.name;
        EXPECT_TRUE(random.values.empty()) << c.name;
        // The defence of 50 % halves the 30 to 15, and 50 - 15 leaves 35.
        EXPECT_EQ(hp(v, 2), c.missed ? 50 : 35) << c.name << ": heroine 7 mod 5 takes half of 30";
        EXPECT_EQ(strike.show.sound, c.missed ? "se70" : "se66") << c.name;
    }
}

TEST(BattleRules, ATargetIsSoughtOnlyAmongHeroinesStanding) {
    VariableBank v = standardBank();
    v[620] = 2100;  // kind 2, never misses
    v[621] = 10;
    // Only heroine 1 stands. The draw of 3 points at a heroine who is down, so the search has to
    // move on until it finds her.
    for (int i = 0; i < 5; ++i) hp(v, i) = i == 1 ? 5 : 0;
    BattleState s;
    FixedRandom random{0, 3};
    EXPECT_EQ(opponentStrike(s, v, random.source()).show.hurtHeroine, 1);
    // The strike itself does not stop at 0. The negative value remains for endOpponentTurn, which
    // tells from it who has just gone down.
    EXPECT_EQ(hp(v, 1), -5);
    FixedRandom again{0, 3};
    EXPECT_FALSE(opponentStrike(s, v, again.source()).struck) << "nobody is left to hit";
}

TEST(BattleRules, AShieldAbsorbsOneAttackOnly) {
    VariableBank v = standardBank();
    v[620] = 3100;  // kind 3: all heroines, never missed
    v[621] = 30;
    BattleState s;
    s.shield = 1;
    // Both strikes draw from this queue. How many numbers they take is not checked here.
    FixedRandom random{0, 0, 0, 0};
    opponentStrike(s, v, random.source());
    EXPECT_EQ(hp(v, 0), 50);
    EXPECT_EQ(s.shield, 0);
    opponentStrike(s, v, random.source());
    // With the shield gone the second strike takes the full 30 from each heroine, so 20 also shows
    // that the first took nothing.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hp(v, i), 20) << "heroine " << i;
}

TEST(BattleRules, AllHeroinesDownLoseWhateverTheOpponentHasLeft) {
    VariableBank v = standardBank(100);
    v[600] = 1;
    // Heroines 0, 2 and 4 were struck below 0 in this turn; 1 and 3 were already down at exactly
    // 0.
    for (int i = 0; i < 5; ++i) hp(v, i) = i % 2 == 0 ? -4 : 0;
    BattleState s;
    s.defence = 30;
    s.evasion = 30;
    const TurnEnd end = endOpponentTurn(s, v);
    EXPECT_TRUE(end.lost);
    // The list has to be made before the hit points are raised to 0, or the newly downed could no
    // longer be told from the others.
    EXPECT_EQ(end.downed, (std::vector<int>{0, 2, 4})) << "only those below 0 say their down line";
    EXPECT_EQ(hp(v, 0), 0);
    // The bonuses fade at the end of the turn: the defence goes from 30 to 10, the evasion from 30
    // to 20, which is also its value in a new state.
    EXPECT_EQ(s.defence, 10);
    EXPECT_EQ(s.evasion, 20);
}

// Each heroine regains 100, up to her maximum of 500: 0 becomes 100 and 450 stops at 500. A value
// already above the maximum, like 600, is brought down to it.
TEST(BattleRules, SkillPointsGrowBackAfterTheOpponentsTurn) {
    VariableBank v = standardBank(0);
    sp(v, 1) = 450;
    sp(v, 2) = 600;
    BattleState s;
    const TurnEnd end = endOpponentTurn(s, v);
    EXPECT_FALSE(end.lost);
    EXPECT_EQ(sp(v, 0), 100);
    EXPECT_EQ(sp(v, 1), 500);
    EXPECT_EQ(sp(v, 2), 500);
}

// A number out of range becomes 1 and not the nearest valid one, so 6 gives 1 rather than 5.
TEST(BattleRules, AnOpponentNumberOutsideOneToFiveIsOne) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 1}, {5, 5}, {6, 1}, {9, 1}, {-2, 1}};
    for (const auto& [stored, number] : cases) {
        VariableBank v{};
        v[605] = stored;
        EXPECT_EQ(opponentNumber(v), number) << "V605 = " << stored;
    }
}

}  // namespace
}  // namespace orv
