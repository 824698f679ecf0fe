// The card battle's rules as plain functions of the battle state, the V bank the game's
// scripts prepared, and a random source: nothing here draws, plays or waits. The screen
// (BattleScreen.cpp) calls them step by step and shows what they return.
//
// Index of this file:
//   - cards and the hand
//   - the heroines
//   - the heroines' attack and skills
//   - the opponent's turn
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modes/battle/BattleState.h"

namespace orv {

using VariableBank = std::array<int32_t, 1000>;
// A value 0..32767 each call, in the order the rules ask for them.
using RandomSource = std::function<int32_t()>;

// The heroine i's variable at offset `field` of her block (V(field + 100·i)).
constexpr int heroineVariable(int heroine, int field) { return field + 100 * heroine; }
enum HeroineField : int {
    HitPoints = 100,
    MaximumHitPoints = 101,
    SkillPoints = 102,
    MaximumSkillPoints = 103,
    Strength = 104,
    AttackBonus = 106,
};

constexpr int cardSuit(int32_t card) { return card / 100; }
constexpr int cardNumber(int32_t card) { return card % 100; }

// Something the screen shows for an attack or a skill: the voice line first, then the
// sound, the effect animation over the target's picture, and the popup number. A line
// of 0 says nothing; an empty effect shows no animation.
struct BattleShow {
    std::string effect;
    int voiceHeroine = -1;
    int voiceLine = 0;
    int targetEntry = 0;  // in the character table: heroines 0..4, all 5, opponents 6..10
    std::string sound;
    int popupKind = PopupNone;
    int32_t popupValue = 0;
    int hurtHeroine = -1;  // says her hurt line after the popup
};

// --- Cards and the hand -----------------------------------------------------------------
int32_t drawCard(const BattleState& state, const RandomSource& random);
// Every empty hand slot gets a new card, in slot order.
void fillHand(BattleState& state, const RandomSource& random);
// The laid card in column `column` goes back to the first empty hand slot; false when
// there is no such card or no room.
bool takeBackCard(BattleState& state, int column);
// The hand card in column `column` goes to the first empty laid slot; false when there
// is none to move or no room.
bool layCard(BattleState& state, int column);
bool allLaid(const BattleState& state);

// Three or more laid cards of one suit: the special kind suit + 1 (1..4, 0 for none) and
// the factor the fourth (1.2) and fifth (1.5) card give.
struct SuitCount {
    int specialKind = 0;
    double factor = 1.0;
};
SuitCount countSuits(const BattleState& state);

// --- The heroines -----------------------------------------------------------------------
bool heroineCanAct(const VariableBank& v, int heroine);
// Makes the first heroine from the active one onward who can act the active one; false,
// leaving it as it was, when none can.
bool chooseActiveHeroine(BattleState& state, const VariableBank& v);
// Heroine 0's skill set (0..4) from V122..V125.
int32_t heroineSkillSet(const VariableBank& v);
// The voice line number heroine `heroine` says on a plain attack, a victory, when hurt
// and when she goes down.
int attackLine(int heroine);
int victoryLine(int heroine);
int hurtLine(int heroine);
int downLine(int heroine);

// --- The heroines' attack and skills ----------------------------------------------------
struct AttackOutcome {
    int32_t damage = 0;  // taken off V600
    BattleShow show;
};
// Plays out the five laid cards of the active heroine: the plain attack or her skill of
// the suit laid three times or more. Sets V126 and changes the SP, the bonuses, V601 and
// the hit points as the skill asks. Never yields a negative damage.
AttackOutcome resolveAttack(BattleState& state, VariableBank& v);

// --- The opponent's turn ----------------------------------------------------------------
// The opponent number 1..5 (anything else is taken as 1).
int32_t opponentNumber(const VariableBank& v);
// The entry of the opponent's attack table chosen by r (0..99): the first entry with a
// weight whose running total of weights reaches r; -1 when none does.
int pickOpponentAttack(const VariableBank& v, int32_t r);
struct StrikeOutcome {
    bool struck = false;  // false: no entry was chosen, nothing to show
    bool missed = false;
    BattleShow show;
};
// One of the opponent's attacks.
StrikeOutcome opponentStrike(BattleState& state, VariableBank& v, const RandomSource& random);
bool anyHeroineStanding(const VariableBank& v);
// After the opponent's attacks: the bonuses fall, heroines below 0 hit points stand at 0
// (returned, to say their down lines), and unless all are down the SP grow back.
struct TurnEnd {
    std::vector<int> downed;
    bool lost = false;
};
TurnEnd endOpponentTurn(BattleState& state, VariableBank& v);

}  // namespace orv
