// The battle from the `battle` command to its end: opening over the opponent, stepping
// through deal, cycles and attacks, the player's clicks, and the way back to the script.
//
// Index of this file:
//   - start and end
//   - stepping the battle
//   - the command and the mode-10 clicks
#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/Blend.h"
#include "graphics/Composition.h"
#include "graphics/PictureLoader.h"
#include "modes/Modes.h"
#include "modes/battle/Battle.h"
#include "sound/Channels.h"

namespace orv {
namespace {

RandomSource engineRandom(Engine& e) {
    return [&e] { return e.random.next(); };
}

int opponentEntry(const Engine& e) { return 5 + opponentNumber(e.vars.V); }

// Saving stays as it was before the battle, and the controls show it again.
void leaveBattle(Engine& e) {
    BattleRun& b = e.battle;
    freeBattlePictures(e);
    b.running = false;
    e.loop.EngineMode = ModeScript;
    e.vars.S[0] = b.saveRuleBefore;
    refreshSaveLoadControls(e);
}

// --- Start and end ----------------------------------------------------------------------

void openBattle(Engine& e) {
    BattleRun& b = e.battle;
    stopSkip(e);
    e.vars.S[26] = 0;
    e.loop.BusyEffect = true;
    b.saveRuleBefore = e.vars.S[0];
    e.vars.S[0] = 3;
    refreshSaveLoadControls(e);
    e.vars.S[55] = 0;

    e.PreviousScreen = e.BackgroundBuffer;
    auto& v = e.vars.V;
    v[605] = opponentNumber(v);
    composeEntry(e, opponentEntry(e));
    battleFade(e, e.SceneBuffer, e.ScreenBuffer, 16);
    e.ScreenBuffer = e.SceneBuffer;
    Image frame;
    if (loadPicture(e.archives, "btl_base_frame", frame)) drawStackedMasked(e.SceneBuffer, 0, frame, 0);
    else scriptWarning(e, "missing picture 'btl_base_frame'");
    e.SpareBuffer = e.SceneBuffer;

    loadBattlePictures(e);
    b.state = BattleState{};
    b.running = true;
    e.loop.EngineMode = ModeCardBattle;
    for (int i = 0; i < HeroineCount; ++i) v[heroineVariable(i, AttackBonus)] = v[heroineVariable(i, Strength)] / 8;
    if (v[614] == 0) v[614] = 2;
    drawBattleScreen(e);
    battleFade(e, e.ScreenBuffer, e.SceneBuffer, 8);
    showBattleScreen(e);
}

void endBattle(Engine& e, bool won) {
    if (!e.battle.running) return;
    e.vars.S[93] = won ? 1 : 0;
    e.vars.S[23] = 0;
    const bool busy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    composeEntry(e, opponentEntry(e));
    battleFade(e, e.SceneBuffer, e.ScreenBuffer, 16);
    e.ScreenBuffer = e.SceneBuffer;
    showImage(e, e.ScreenBuffer);
    e.text.WindowShown = false;
    e.loop.BusyEffect = busy;
    leaveBattle(e);
}

// --- Stepping the battle ----------------------------------------------------------------

void resolve(Engine& e);

// Runs the battle on until it waits for the player or has ended.
void stepBattle(Engine& e) {
    BattleRun& b = e.battle;
    BattleState& s = b.state;
    const RandomSource random = engineRandom(e);
    while (b.running) {
        switch (s.state) {
        case StepDeal:
            s.hand.fill(0);
            fillHand(s, random);
            s.state = StepNewCycle;
            break;
        case StepNewCycle:
            s.allTens = false;
            s.attacksLeft = e.vars.V[614];
            s.state = StepNextAttack;
            break;
        case StepNextAttack:
            // With nobody left who can act the battle is lost, rather than searched for
            // ever.
            if (!chooseActiveHeroine(s, e.vars.V)) return endBattle(e, false);
            fillHand(s, random);
            s.laid.fill(0);
            drawBattleScreen(e);
            showBattleScreen(e);
            s.state = StepWaiting;
            return;
        case StepResolve: resolve(e); break;
        default: return;
        }
    }
}

void opponentTurn(Engine& e) {
    BattleState& s = e.battle.state;
    auto& v = e.vars.V;
    const RandomSource random = engineRandom(e);
    s.popupKind = PopupDamage;
    for (int32_t n = 0; n < v[602]; ++n) {
        const StrikeOutcome strike = opponentStrike(s, v, random);
        if (strike.struck) {
            s.popupValue = strike.show.popupValue;
            playBattleShow(e, strike.show);
        }
        if (!e.battle.running) return;
        drawBattleScreen(e);
        showBattleScreen(e);
        if (!anyHeroineStanding(v)) break;
    }
}

// Plays out the laid cards. The busy mark holds the player's clicks off until the
// battle waits for the next hand, so no click can lay cards into a resolution that is
// still being shown.
void resolve(Engine& e) {
    BattleRun& b = e.battle;
    BattleState& s = b.state;
    auto& v = e.vars.V;
    e.loop.BusyEffect = true;
    const AttackOutcome attack = resolveAttack(s, v);
    s.popupKind = attack.show.popupKind;
    s.popupValue = attack.show.popupValue;
    playBattleShow(e, attack.show);
    if (!b.running) return;  // the player went back to the title meanwhile
    v[600] = int32_t(std::max<int64_t>(int64_t(v[600]) - attack.damage, INT32_MIN));
    if (v[600] < 0) {
        const int heroine = s.active;
        endBattle(e, true);
        if (e.settings.BattleVoices) PlaySound(e, battleVoiceName(heroine, victoryLine(heroine)));
        e.loop.BusyEffect = false;
        return;
    }
    s.attacksLeft -= 1;
    if (s.attacksLeft > 0) {
        drawBattleScreen(e);
        showBattleScreen(e);
        s.state = StepNextAttack;
        e.loop.BusyEffect = false;
        return;
    }
    opponentTurn(e);
    if (!b.running) return;
    const TurnEnd end = endOpponentTurn(s, v);
    for (int heroine : end.downed) sayBattleLine(e, heroine, downLine(heroine));
    e.loop.BusyEffect = false;
    if (end.lost) return endBattle(e, false);
    drawBattleScreen(e);
    showBattleScreen(e);
    s.state = StepNewCycle;
}

bool inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

// --- The command and the mode-10 clicks -------------------------------------------------

void commandBattle(Engine& e) {
    if (e.battle.running) return;
    openBattle(e);
    stepBattle(e);
    e.loop.BusyEffect = false;
}

void battleClick(Engine& e, bool rightButton, int x, int y) {
    BattleRun& b = e.battle;
    BattleState& s = b.state;
    if (!b.running || s.state != StepWaiting || e.loop.BusyEffect) return;
    if (rightButton) {
        if (inside(x, y, 242, 402, 641, 497) && takeBackCard(s, (x - 242) / 80)) {
            drawBattleScreen(e);
            showBattleScreen(e);
        }
        return;
    }
    if (x > 272 && x < 773 && y > 242 && y < 339) {
        PlaySound(e, "se62");
        const int heroine = std::clamp((x - 273) / 100, 0, HeroineCount - 1);
        if (heroineCanAct(e.vars.V, heroine)) s.active = heroine;
        drawBattleScreen(e);
        showBattleScreen(e);
    } else if (inside(x, y, 242, 502, 801, 597)) {
        PlaySound(e, "se62");
        if (!layCard(s, (x - 242) / 80)) return;
        drawBattleScreen(e);
        showBattleScreen(e);
        if (allLaid(s)) {
            s.state = StepResolve;
            stepBattle(e);
        }
    }
}

void abandonBattle(Engine& e) {
    if (!e.battle.running) return;
    e.loop.BusyEffect = false;
    leaveBattle(e);
}

}  // namespace orv
