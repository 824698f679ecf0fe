// ExecuteCommand: finds where each command's argument begins and hands it to the
// operation of the subsystem that owns it. The few commands whose whole behaviour is
// the dispatcher's own (sleep, break, rec, and the commands that do nothing) are here.
#include <cstring>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Startup.h"
#include "graphics/Animation.h"
#include "graphics/PictureCommands.h"
#include "modes/Modes.h"
#include "persistence/Persistence.h"
#include "screens/Screens.h"
#include "script/Choices.h"
#include "script/Expression.h"
#include "script/Jumps.h"
#include "script/Script.h"
#include "sound/SoundCommands.h"
#include "text/MessageWindow.h"

namespace orv {
namespace {

// The argument at byte `offset` of the line, or the line's end when it is shorter.
const char* argumentAt(const uint8_t* line, size_t offset) {
    size_t length = std::strlen(reinterpret_cast<const char*>(line));
    return reinterpret_cast<const char*>(line) + std::min(offset, length);
}

int32_t numberArgument(const uint8_t* line, size_t offset) {
    int32_t value;
    readNumber(reinterpret_cast<const uint8_t*>(argumentAt(line, offset)), value);
    return value;
}

bool effectsCut(const Engine& e) { return e.settings.EffectCut && e.loop.Skipping; }

int commandSleep(Engine& e, int32_t ms) {
    if (e.loop.Skipping || e.vars.S[26] != 0) return GoOn;
    e.loop.SleepPasses = ms / 30 != 0 ? ms / 30 : -1;
    return EndRun;
}

int commandBreak(Engine& e) {
    e.vars.S[60] = 0;
    e.vars.S[61] = 0;
    bool scriptMode = e.loop.EngineMode == ModeScript;
    if (e.text.WindowShown && scriptMode) redrawQuickButtons(e);
    e.loop.Skipping = false;
    e.vars.S[26] = 0;
    if (scriptMode) redrawQuickButtons(e);
    return EndRun;
}

int commandRec(Engine& e) {
    e.vars.F.clear();
    e.vars.V.fill(0);
    e.script.SceneScriptName = e.script.LoadedScriptName;
    if (e.vars.S[151] == 2) {
        e.vars.S[153] = 0;
    } else {
        e.vars.S[151] = 1;
        e.vars.S[152] = 0;
        e.vars.S[153] = 0;
    }
    return GoOn;
}

// After a blocking effect (the transition of `gra `, `spr` or `clrb`, an animation, a
// shake, a scroll, an effect), a click during it ends the run and is spent, so that it
// cannot cut the next effect short. (A close request during it is answered after
// the command, as for every command.)
int interruptCheck(Engine& e) {
    int result = e.loop.InterruptRequest == 1 ? EndRun : GoOn;
    e.loop.InterruptRequest = 0;
    return result;
}

int dispatchCommand(Engine& e, int opcode, uint8_t* line) {
    auto arg = [line](size_t offset) { return argumentAt(line, offset); };
    auto number = [line](size_t offset) { return numberArgument(line, offset); };
    switch (opcode) {
    case 0: e.HoldPresent = false; commandGra(e, arg(5)); return interruptCheck(e);
    case 1: commandMusic(e, arg(7)); return GoOn;
    case 2: commandVoice(e, arg(7)); return GoOn;
    case 3:
        if (!JumpToLabel(e, arg(4))) scriptWarning(e, "missing label '" + std::string(arg(4)) + "'");
        return GoOn;
    case 4: commandClrb(e, arg(6)); return interruptCheck(e);
    case 5: cancelSkipOnChoice(e, false); commandSelect(e); return EndRun;
    case 6: cancelSkipOnChoice(e, false); commandClickmap(e, arg(10)); return EndRun;
    case 7: return commandSwitch(e, line);
    case 8: return commandChain(e, line);
    case 9: commandWaitVoiceEnd(e); return EndRun;
    case 10: commandSpr(e, arg(5)); return interruptCheck(e);
    case 11: Assign(e, arg(6)); return GoOn;
    case 12: return commandIf(e, line);
    case 13: commandPtset(e, arg(7)); return GoOn;
    case 14: return commandCall(e, line);
    case 15: return commandEnd(e);
    case 16: commandMode(e, number(6)); e.script.NeedLine = true; return EndRun;
    case 17: cancelSkipOnChoice(e, false); openLoadScreen(e); return EndRun;
    case 18: commandGameinit(e); return GoOn;
    case 19: e.HoldPresent = true; commandGrb(e, arg(5)); return GoOn;
    case 20: commandWinClose(e); return GoOn;
    case 21:
        if (!effectsCut(e)) commandSpecial(e, arg(9));
        return EndRun;
    case 22: commandGameclr(e); return GoOn;
    case 23: commandPartsload(e, arg(11)); return GoOn;
    case 24: return GoOn;  // movie: accepted, nothing plays
    case 25: commandMark(e, number(6)); return GoOn;
    case 26: commandBg(e, arg(4)); return GoOn;
    case 27: commandFix(e); return GoOn;
    case 28: return commandSleep(e, number(7));
    case 29: cancelSkipOnChoice(e, false); commandSeltree(e, arg(9)); return EndRun;
    case 30: commandUpdate(e); return GoOn;
    case 31: commandDirect(e, arg(8)); return GoOn;
    case 32: cancelSkipOnChoice(e, false); openSaveScreen(e); return EndRun;
    case 33: return commandBreak(e);
    case 34: commandWinOpen(e); return GoOn;
    case 35: return GoOn;  // title: accepted, no effect
    case 36: e.vars.S[10] = e.script.LineStart; return GoOn;
    case 37: commandTraining(e, arg(5)); cancelSkipOnChoice(e, false); return EndRun;
    case 38: return GoOn;  // return: no effect
    case 39: cancelSkipOnChoice(e, true); commandRoll(e, arg(6)); return EndRun;
    case 40:
        if (line[5] == 'q' || line[5] == 'Q') commandAnim(e, arg(7), true);
        else commandAnim(e, arg(6), false);
        interruptCheck(e);
        return EndRun;
    case 41:
        if (!effectsCut(e)) commandShake(e, arg(7));
        interruptCheck(e);
        return EndRun;
    case 42: return commandCjmp(e, line);
    case 43: commandSetname(e); return EndRun;
    case 44: commandOvr(e, arg(5)); e.text.WindowShown = false; return EndRun;
    case 45: cancelSkipOnChoice(e, true); commandViewer(e, arg(8)); return EndRun;
    case 46:
        if (!effectsCut(e)) commandSe(e, arg(4));
        return GoOn;
    case 47: commandSeloop(e, arg(8)); return GoOn;
    case 48: commandSeoff(e); return GoOn;
    case 49: closeMainWindow(e); return EndRun;
    case 50: return commandRec(e);
    case 51: commandTwSet(e, number(8)); return GoOn;
    case 52: return commandExit(e);
    case 53: commandObj(e, arg(5)); return e.loop.InterruptRequest != 0 ? interruptCheck(e) : GoOn;
    case 54: commandSroll(e); return EndRun;
    case 55: commandScroll(e, arg(8)); interruptCheck(e); return EndRun;
    case 56: commandKaisou(e); return EndRun;
    case 57: commandChgprm(e); return EndRun;
    case 58: commandCgfull(e); return EndRun;
    case 59:
        if (!effectsCut(e)) commandEffect(e, arg(8));
        interruptCheck(e);
        return EndRun;
    case 60: return e.script.ReplayOrigin != 0 ? commandExit(e) : EndRun;
    case 61: commandEfxanim(e, arg(9)); interruptCheck(e); return EndRun;
    case 62: commandBattle(e); return EndRun;
    case 63: commandTraining(e, arg(10)); return EndRun;
    }
    return GoOn;
}

}  // namespace

int ExecuteCommand(Engine& e, int opcode, uint8_t* line) {
    int result = dispatchCommand(e, opcode, line);
    // Whichever command ran an interruptible effect that a close request cut short, the
    // quit question comes now that it has returned, and the stepper yields after it (a
    // line the command rewrote is still run first).
    if (askDeferredQuit(e) && result == GoOn) result = EndRun;
    return result;
}

}  // namespace orv
