// The heroines' attack: the laid numbers, the opponent's defence, the multiplier, the
// suit factor, and the plain attack or the skill the suit calls for.
#include <algorithm>

#include "modes/battle/BattleRules.h"

namespace orv {
namespace {

// applySkill handles Strike, PowerUp, Shield and Tens in its first switch and the rest, which
// share a computed strength, in its second. A rule added here needs a case in one of them, or the
// skill is paid for and does nothing.
enum class SkillRule { Strike, PowerUp, Break, GuardAndEvade, Guard, Evade, Heal, Shield, Tens };

// One skill. `threshold` is the SP the heroine needs to pay `cost` in full; with less
// she pays all she has and the skill works at its weaker strength. `divisor` divides
// B + D into the amount the skill works with.
struct Skill {
    SkillRule rule;
    int cost;
    int threshold;
    int strongFactor = 1;  // strike: the damage's factor when paid in full
    int weakFactor = 1;    //   and when not
    int divisor = 1;
    // This limits a single addition; resolveAttack separately holds the running totals to 80.
    int cap = 0;           // guard and evade: the most one skill adds
    int healDivisor = 1;   // heal: the maximum hit points' divisor
    const char* effect = "";
    int line = 0;
    // Chooses only which picture the effect plays over, entry 5 or the opponent's. Whom the skill
    // affects is decided by its rule.
    bool all = false;
    const char* sound = "";
};

// The builders fill Skill by position, so a field added or moved in the struct has to be matched
// in each of them. Here the cost doubles as the threshold.
constexpr Skill strike(int cost, int strong, int weak, const char* effect, int line, const char* sound) {
    return {SkillRule::Strike, cost, cost, strong, weak, 1, 0, 1, effect, line, false, sound};
}
constexpr Skill powerUp(int cost, const char* effect, int line, bool all, const char* sound) {
    return {SkillRule::PowerUp, cost, cost, 1, 1, 1, 0, 1, effect, line, all, sound};
}
// A larger divisor makes a weaker skill: with B + D at 60, divisor 3 takes 20 off V601 and divisor
// 6 takes 10.
constexpr Skill breakDefence(int divisor, int cost, const char* effect, int line, bool all, const char* sound) {
    return {SkillRule::Break, cost, cost, 1, 1, divisor, 0, 1, effect, line, all, sound};
}
constexpr Skill guardAndEvade(int divisor, int cost, int cap, const char* effect, int line, bool all, const char* sound) {
    return {SkillRule::GuardAndEvade, cost, cost, 1, 1, divisor, cap, 1, effect, line, all, sound};
}
// Serves Guard and Evade, which work with the undivided B + D up to the cap.
constexpr Skill bonus(SkillRule rule, int cost, int cap, const char* effect, int line, const char* sound) {
    return {rule, cost, cost, 1, 1, 1, cap, 1, effect, line, true, sound};
}
// Builds a table row; the overload taking a SkillContext does the healing.
constexpr Skill heal(int cost, int healDivisor, const char* effect, int line, const char* sound) {
    return {SkillRule::Heal, cost, cost, 1, 1, 1, 0, healDivisor, effect, line, true, sound};
}
// For skills that are simply on or off, with no strength to weaken, and the one builder whose
// threshold may differ from the cost.
constexpr Skill paid(SkillRule rule, int cost, int threshold, const char* effect, int line, bool all, const char* sound) {
    return {rule, cost, threshold, 1, 1, 1, 0, 1, effect, line, all, sound};
}

// With B + D at 80 the strength is 40, cut to 30 by the cap. Underpaid, it is halved to 20 first
// and the cap no longer matters.
constexpr Skill AllRoundGuard = guardAndEvade(2, 120, 30, "effects_09", 5, true, "se17");

// Rows: heroine 0's skill sets 0..4, then heroines 1..4. Columns: kinds 1..4.
constexpr Skill Skills[9][4] = {
    {strike(240, 4, 2, "effects_07", 8, "se55"), powerUp(120, "effects_10", 7, false, "se60"),
     breakDefence(6, 100, "effects_10", 6, false, "se61"), AllRoundGuard},
    {heal(120, 75, "effects_09", 3, "se56"), strike(240, 4, 2, "effects_07", 8, "se52"),
     powerUp(120, "effects_10", 7, false, "se60"), bonus(SkillRule::Evade, 100, 40, "effects_12", 4, "se59")},
    {strike(240, 4, 2, "effects_07", 8, "se51"), bonus(SkillRule::Guard, 120, 50, "effects_08", 2, "se57"),
     paid(SkillRule::Shield, 100, 100, "effects_08", 2, true, "se58"), AllRoundGuard},
    {paid(SkillRule::Tens, 120, 120, "effects_11", 7, false, "se62"),
     bonus(SkillRule::Evade, 120, 40, "effects_12", 4, "se59"), strike(240, 4, 2, "effects_07", 8, "se53"),
     breakDefence(3, 120, "effects_10", 6, true, "se61")},
    {strike(200, 3, 2, "effects_06", 1, "se55"), bonus(SkillRule::Guard, 120, 30, "effects_08", 2, "se57"),
     powerUp(120, "effects_10", 7, false, "se60"), breakDefence(8, 120, "effects_10", 6, false, "se61")},
    {powerUp(80, "effects_10", 1, true, "se60"), paid(SkillRule::Tens, 60, 50, "effects_11", 2, true, "se62"),
     strike(120, 3, 2, "effects_04", 3, "se53"), paid(SkillRule::Shield, 80, 80, "effects_08", 4, true, "se58")},
    {powerUp(100, "effects_10", 1, true, "se60"), strike(120, 3, 2, "effects_03", 2, "se52"),
     bonus(SkillRule::Guard, 80, 40, "effects_08", 3, "se57"), heal(100, 80, "effects_09", 4, "se56")},
    {strike(180, 4, 2, "effects_02", 1, "se51"), strike(100, 3, 2, "effects_03", 2, "se52"),
     bonus(SkillRule::Evade, 80, 40, "effects_12", 3, "se59"), powerUp(100, "effects_10", 4, true, "se60")},
    {bonus(SkillRule::Guard, 60, 50, "effects_08", 1, "se57"), heal(80, 50, "effects_09", 2, "se56"),
     bonus(SkillRule::Evade, 80, 50, "effects_12", 3, "se59"), strike(150, 3, 2, "effects_05", 4, "se54")},
};

int32_t saturate(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Pays the skill's cost: true when paid in full; otherwise all SP are spent. SP never
// go below 0, so that a cost above what is left cannot turn into a gift.
bool pay(int32_t& sp, const Skill& skill) {
    // The threshold may lie below the cost: at cost 60 and threshold 50, a heroine with 55 SP
    // counts as paying in full and is left with 0.
    const bool full = sp >= skill.threshold;
    sp = full ? std::max(sp - skill.cost, 0) : 0;
    return full;
}

// The references point at the live battle state and bank, so whatever applySkill changes through
// them takes effect at once.
struct SkillContext {
    BattleState& state;
    VariableBank& v;
    int32_t& sp;
    int64_t amount;  // B + D
    int64_t damage;  // D
};

void heal(SkillContext& c, const Skill& skill, int64_t h, BattleShow& show) {
    int64_t total = 0;
    for (int heroine = 0; heroine < HeroineCount; ++heroine) {
        int32_t& hp = c.v[heroineVariable(heroine, HitPoints)];
        const int32_t maximum = c.v[heroineVariable(heroine, MaximumHitPoints)];
        // With h 20, a maximum of 300 and divisor 75 the gain is 80. Heroines at 0 hit points are
        // healed as well.
        const int64_t gain = std::max<int64_t>(h * maximum / skill.healDivisor, 0);
        // The outer max keeps a heroine whose hit points already exceed her maximum from losing
        // any.
        const int32_t healed = std::max(hp, saturate(std::min<int64_t>(int64_t(hp) + gain, maximum)));
        total += healed - int64_t(hp);
        hp = healed;
    }
    show.popupKind = PopupHealing;
    // The popup shows the average over all five heroines of what was really gained, after the
    // limit at each maximum.
    show.popupValue = saturate(total / 5);
}

// Applies the skill; returns the damage it deals.
int64_t applySkill(SkillContext& c, const Skill& skill, BattleShow& show) {
    BattleState& s = c.state;
    switch (skill.rule) {
    case SkillRule::Strike: {
        const int64_t damage = c.damage * (pay(c.sp, skill) ? skill.strongFactor : skill.weakFactor);
        show.popupKind = PopupAttack;
        show.popupValue = saturate(damage);
        return damage;
    }
    case SkillRule::PowerUp: {
        // The floor of 2 leaves at least 1 after the halving for an underpaid skill. B + D of 57
        // gives 5, or 2 when underpaid. Values above 8 are stored but cut when the next attack
        // uses them.
        int64_t multiplier = std::max<int64_t>(c.amount / 10, 2);
        if (!pay(c.sp, skill)) multiplier /= 2;
        s.multiplier = saturate(multiplier);
        return 0;
    }
    // The result of pay is ignored here and for Tens, so both work in full however few SP are
    // left. The shield is set rather than added to, so repeated use does not stack.
    case SkillRule::Shield: pay(c.sp, skill); s.shield = 1; return 0;
    case SkillRule::Tens: pay(c.sp, skill); s.allTens = true; return 0;
    default: break;
    }
    // The halving comes before the caps below, so an underpaid skill can still reach its cap when
    // B + D is large.
    int64_t h = c.amount / skill.divisor;
    if (!pay(c.sp, skill)) h /= 2;
    switch (skill.rule) {
    // V601 is the percentage resolveAttack takes off the damage, so lowering it strengthens every
    // later attack; it stops at 0.
    case SkillRule::Break: c.v[601] = saturate(std::max<int64_t>(c.v[601] - h, 0)); break;
    case SkillRule::GuardAndEvade:
        s.defence = saturate(s.defence + std::min<int64_t>(h, skill.cap));
        s.evasion = saturate(s.evasion + std::min<int64_t>(h, skill.cap));
        break;
    case SkillRule::Guard: s.defence = saturate(s.defence + std::min<int64_t>(h, skill.cap)); break;
    case SkillRule::Evade: s.evasion = saturate(s.evasion + std::min<int64_t>(h, skill.cap)); break;
    case SkillRule::Heal: heal(c, skill, h, show); break;
    default: break;
    }
    return 0;
}

}  // namespace

AttackOutcome resolveAttack(BattleState& state, VariableBank& v) {
    AttackOutcome result;
    const int heroine = std::clamp(state.active, 0, HeroineCount - 1);
    // A reference into the bank: the payments here and in pay reach V without being written back.
    int32_t& sp = v[heroineVariable(heroine, SkillPoints)];
    sp = std::max(sp, 0);
    const int64_t attackBonus = v[heroineVariable(heroine, AttackBonus)];
    int64_t sum = attackBonus;
    for (int32_t card : state.laid) sum += cardNumber(card);
    const int64_t multiplier = std::clamp(state.multiplier, 1, 8);
    // The division truncates before the multiplier applies: a sum of 37 against V601 of 25 gives
    // 27, and 54 with multiplier 2. A suit factor of 1.2 then makes it 64.
    int64_t damage = sum * (100 - int64_t(v[601])) / 100 * multiplier;
    const SuitCount suits = countSuits(state);
    damage = int64_t(double(damage) * suits.factor);
    v[126] = heroineSkillSet(v);
    // The stored multiplier serves one attack. It has to be reset before applySkill runs, or the
    // value a PowerUp sets for the next attack would be lost.
    state.multiplier = 1;

    BattleShow& show = result.show;
    show.voiceHeroine = heroine;
    if (suits.specialKind == 0) {
        if (sp > 39) sp -= 40;
        else {
            // Short of 40 SP, the damage shrinks in proportion: 10 SP turn 60 into 15. It must be
            // computed before the SP are cleared.
            damage = sp * damage / 40;
            sp = 0;
        }
        show.effect = "effects_01";
        show.voiceLine = attackLine(heroine);
        show.targetEntry = 6 + opponentNumber(v) - 1;
        show.sound = "se50";
        show.popupKind = PopupAttack;
        show.popupValue = saturate(std::max<int64_t>(damage, 0));
    } else {
        // Heroine 0 picks among rows 0..4 by her skill set, while heroines 1..4 have the fixed
        // rows 5..8.
        const int row = heroine == 0 ? std::clamp(v[126], 0, 4) : 4 + heroine;
        const Skill& skill = Skills[row][suits.specialKind - 1];
        // The damage already contains the attack bonus, so the bonus enters the amount a second
        // time: bonus 10 and damage 54 give 64.
        SkillContext context{state, v, sp, attackBonus + damage, damage};
        // Only a strike returns damage; any other skill makes it 0, and the opponent loses nothing
        // this attack.
        damage = applySkill(context, skill, show);
        // At 80, a fifth of an opponent's damage still gets through, and evasion draws of 0..20
        // still hit.
        state.defence = std::min(state.defence, 80);
        state.evasion = std::min(state.evasion, 80);
        show.effect = skill.effect;
        show.voiceLine = skill.line;
        show.targetEntry = skill.all ? 5 : 6 + opponentNumber(v) - 1;
        show.sound = skill.sound;
    }
    result.damage = saturate(std::max<int64_t>(damage, 0));
    return result;
}

}  // namespace orv
