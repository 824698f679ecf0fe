// What the card battle keeps while it runs: the cards, the active heroine, the bonuses
// the skills leave for later attacks, the step it stands at, and its pictures.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/Image.h"

namespace orv {

constexpr int HandSize = 7;
constexpr int LaidSize = 5;
constexpr int HeroineCount = 5;

// Where the battle stands between events.
enum BattleStepValue : int32_t {
    StepDeal = 0,        // the hand is still to be dealt
    StepNewCycle = 1,    // the heroines' attacks of a cycle start
    StepNextAttack = 2,  // the next attack's hand is to be filled
    StepWaiting = 3,     // waiting for the player to lay five cards
    StepResolve = 4,     // the laid cards are being played out
};

enum PopupKindValue : int32_t {
    PopupNone = -1,
    PopupAttack = 0,   // damage to the opponent
    PopupDamage = 1,   // damage to the heroines
    PopupHealing = 2,
};

struct BattleState {
    // A card is suit × 100 + number (suit 0..3, number 1..10); 0 is an empty slot.
    std::array<int32_t, HandSize> hand{};
    std::array<int32_t, LaidSize> laid{};
    int32_t active = 0;
    int32_t multiplier = 1;  // for the next attack, set by power-up skills
    int32_t defence = 0;     // percent taken off the opponent's damage
    int32_t evasion = 20;    // percent chance an opponent attack that may miss does
    int32_t shield = 0;      // opponent attacks still to be absorbed whole
    bool allTens = false;    // new cards are all tens until the cycle ends
    int32_t attacksLeft = 0;
    int32_t state = StepDeal;
    int32_t popupKind = PopupNone;
    int32_t popupValue = 0;
};

struct BattlePictures {
    Image card;        // "btl_card"
    Image cardDigits;  // "btl_cnum"
    Image faces;       // "btl_faces"
    Image faceFrame;   // "btl_face_sel"
    Image portraits;   // "btl_char"
    Image opponentBar; // "sys_bt_hpbar2"
    Image attackDigits;  // "num_atk"
    Image damageDigits;  // "num_dmg"
    Image healingDigits; // "num_rcv"
    Image popup{256, 128};
};

// The battle as the engine holds it: the rules' state and what the screen needs besides.
struct BattleRun {
    bool running = false;
    BattleState state;
    BattlePictures pictures;
    bool picturesLoaded = false;
    int32_t saveRuleBefore = 0;  // S000 when the battle began, put back at its end
};

}  // namespace orv
