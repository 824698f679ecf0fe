// Showing an attack, a skill or an opponent's strike: the heroine's line, the sound, the
// effect animation over the target, the shake and the popup number, and the fade back
// to the battle base with the new status.
#include <algorithm>

#include "engine/Engine.h"
#include "graphics/Animation.h"
#include "graphics/Composition.h"
#include "graphics/FrameClock.h"
#include "graphics/MotionHelpers.h"
#include "modes/battle/Battle.h"
#include "sound/Channels.h"

namespace orv {
namespace {

constexpr int VoiceWaitSteps = 30;
constexpr uint32_t VoiceWaitStepMs = 100;
constexpr uint32_t ShakeStepMs = 50;
// A hit of thousands shakes no harder than this: the window must stay on the desktop.
constexpr int32_t LargestShake = 24;

// The window swings +d, −d, each for 50 ms, and d falls to 70 % until it is 0.
void shake(Engine& e, int32_t amount, bool horizontal) {
    const WindowHome home = windowHome(e);
    startFrameClock(e);
    for (int32_t d = std::clamp(amount, 0, LargestShake); d > 0; d = int32_t(d * 0.7)) {
        for (int sign : {1, -1}) {
            placeWindow(e, home, horizontal ? sign * d : 0, horizontal ? 0 : sign * d);
            waitFrame(e, ShakeStepMs);
        }
    }
    placeWindow(e, home, 0, 0);
}

// The effect command runs as a blocking effect of its own and lowers the busy mark when
// it ends; the battle keeps it up until its own show is over.
void runEffectAnimation(Engine& e, const std::string& name) {
    const bool busy = e.loop.BusyEffect;
    commandEfxanim(e, name.c_str());
    e.loop.BusyEffect = busy;
}

}  // namespace

void composeEntry(Engine& e, int entry) {
    setCharacters(e, battleEntryName(entry));
    composeScene(e);
}

void sayBattleLine(Engine& e, int heroine, int line) {
    if (!e.settings.BattleVoices || heroine < 0 || line <= 0) return;
    PlaySound(e, battleVoiceName(heroine, line));
    for (int step = 0; step < VoiceWaitSteps && IsVoiceOrEffectPlaying(e); ++step)
        waitUntil(e, e.platform.tickMs() + VoiceWaitStepMs);
}

void playBattleShow(Engine& e, const BattleShow& show) {
    sayBattleLine(e, show.voiceHeroine, show.voiceLine);
    if (!show.sound.empty()) PlaySoundUnlessSkipping(e, show.sound);
    if (!e.settings.BattleAnimations || show.effect.empty()) return;
    composeEntry(e, show.targetEntry);
    battleFade(e, e.SceneBuffer, e.ScreenBuffer, 16);
    e.ScreenBuffer = e.SceneBuffer;
    runEffectAnimation(e, show.effect);
    if (show.popupKind == PopupAttack || show.popupKind == PopupDamage) {
        PlaySound(e, "se63");
        shake(e, show.popupValue, show.popupKind == PopupDamage);
    }
    showBattleScreen(e);
    if (show.popupKind != PopupNone) showPopup(e, show.popupKind, show.popupValue);
    if (show.popupKind == PopupDamage && show.hurtHeroine >= 0)
        sayBattleLine(e, show.hurtHeroine, hurtLine(show.hurtHeroine));
    copyPictureAreaInto(e, e.PreviousScreen);
    e.SceneBuffer = e.SpareBuffer;
    drawBattleScreen(e);
    battleFade(e, e.ScreenBuffer, e.PreviousScreen, 32);
    showBattleScreen(e);
}

}  // namespace orv
