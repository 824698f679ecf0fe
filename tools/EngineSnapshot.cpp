/*
 * Copies an engine's state out and back, and boils the part that steers the story down to one
 * number. takeSnapshot() and restoreSnapshot() mirror each other, so a field added to one has to
 * be added to the other, and one that decides where the story can go belongs in stateHash() too.
 * The hash needs no snapshot: it reads the live engine, lets the add functions append to one byte
 * string in a fixed order, and hashes that string at the end.
 */
#include "tools/EngineSnapshot.h"

#include <functional>
#include <string_view>

#include "modes/battle/Battle.h"
#include "tools/LiveVariables.h"
#include "sound/Channels.h"

namespace orv::tool {
namespace {

// The hash's input: values appended as bytes, texts with their length.
struct HashInput {
    std::string bytes;
    // Appends the object's raw memory, so it is meant for plain values: padding bytes or pointers
    // inside T could make equal states hash differently.
    template <typename T>
    void add(const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // The length goes first so that neighbouring texts cannot run together: without it "ab" then
    // "c" would give the same bytes as "a" then "bc".
    void text(std::string_view value) {
        add(value.size());
        bytes.append(value);
    }
    template <typename Array>
    void all(const Array& values) {
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof values[0]);
    }
};

void addScript(HashInput& in, const ScriptState& s) {
    in.text(s.LoadedScriptName);
    in.text(s.CurrentScriptName);
    in.add(s.ScriptPos);
    in.add(s.LineStart);
    in.add(s.NeedLine);
    in.add(s.ScriptActive);
    in.add(s.ReplayOrigin);
    if (!s.NeedLine) {
        // Halfway through a line, the rest of it is still to come.
        in.add(s.LinePos);
        in.text(reinterpret_cast<const char*>(s.LineBuffer.data()));
    }
    // Only the unread rest counts: "abcdef" at position 4 adds "ef". The min() keeps substr() from
    // throwing when the position is past the end.
    in.text(s.InsertText.substr(std::min(s.InsertPos, s.InsertText.size())));
    in.add(s.CallDepth);
    for (int i = 0; i < s.CallDepth && i < CallStackSize; ++i) {
        in.text(s.CallStack[i].name);
        in.add(s.CallStack[i].position);
    }
    for (const std::string& value : s.StringVar) in.text(value);
}

void addVariables(HashInput& in, const Variables& v) {
    in.all(v.F.bytes);
    in.all(v.T.bytes);
    in.all(v.E.bytes);
    in.all(v.V);
    std::array<int32_t, 1000> S = v.S;
    // The choice record's counters grow with every pick; they steer nothing unless a
    // replay takes picks back.
    if (S[151] != 2) S[152] = S[153] = 0;
    in.all(S);
    in.all(v.G);
}

void addChoice(HashInput& in, const Engine& e) {
    const LoopState& loop = e.loop;
    in.add(loop.EngineMode);
    in.add(loop.SelectActive);
    in.add(loop.ConfirmKind);
    in.add(loop.TextWait);
    in.add(loop.WaitTicks);
    in.add(loop.SleepPasses);
    // The options of a choice no longer open steer nothing.
    if (loop.SelectActive == 0 && loop.ConfirmKind == 0) return;
    const ChoiceState& c = e.choices;
    in.add(c.OptionCount);
    // Entry 0 is taken along with entries 1 to OptionCount, so a count of 3 reads four entries;
    // MaxOptions is the last index read.
    for (int i = 0; i <= c.OptionCount && i <= MaxOptions; ++i) {
        in.text(c.OptionText[i]);
        in.add(c.OptionTarget[i]);
        in.add(c.OptionEnabled[i]);
    }
    if (loop.SelectActive == 6) in.add(c.tree.tree);
}

}  // namespace

EngineSnapshot takeSnapshot(Engine& e) {
    EngineSnapshot s;
    s.loop = e.loop;
    s.random = e.random;
    s.script = e.script;
    s.choices = e.choices;
    s.vars = e.vars;
    s.text = e.text;
    s.window = e.window;
    s.backlog = e.backlog;
    s.backlogView = e.backlogView;
    s.quickBar = e.quickBar;
    s.progress = e.progress;
    s.training = e.training;
    s.training.pictures = {};  // read once at start-up; every worker has them
    s.battleRunning = e.battle.running;
    s.battle = e.battle.state;
    s.battleSaveRule = e.battle.saveRuleBefore;
    s.scene = e.scene;
    s.motion = e.motion;
    s.HoldPresent = e.HoldPresent;
    s.loopEffectName = e.sound.LoopEffectName;
    // Kept as a distance because the workers' clocks differ: due at 1040 with the clock at 1000
    // gives 40, and a restore at tick 5000 sets 5040.
    s.timerDueInMs = e.nextTimerMs - e.platform.tickMs();
    s.reportedWarnings = e.reportedWarnings;
    return s;
}

void restoreSnapshot(Engine& e, const EngineSnapshot& s) {
    StopAllChannels(e);
    e.loop = s.loop;
    e.random = s.random;
    e.script = s.script;
    e.choices = s.choices;
    e.vars = s.vars;
    e.text = s.text;
    e.window = s.window;
    e.backlog = s.backlog;
    e.backlogView = s.backlogView;
    e.quickBar = s.quickBar;
    e.progress = s.progress;
    // The snapshot's pictures were emptied when it was taken, so the engine's own are moved aside
    // during the assignment and put back; without this a restore would lose them.
    TrainingPictures pictures = std::move(e.training.pictures);
    e.training = s.training;
    e.training.pictures = std::move(pictures);
    e.battle.running = s.battleRunning;
    e.battle.state = s.battle;
    e.battle.saveRuleBefore = s.battleSaveRule;
    if (e.battle.running) loadBattlePictures(e);
    else freeBattlePictures(e);
    e.scene = s.scene;
    e.motion = s.motion;
    e.HoldPresent = s.HoldPresent;
    e.sound.LoopEffectName = s.loopEffectName;
    // Each worker's virtual clock runs on by itself; only the timer's phase is carried.
    e.nextTimerMs = e.platform.tickMs() + s.timerDueInMs;
    e.reportedWarnings = s.reportedWarnings;
    e.Log.clear();
    e.transitionTimes.clear();
    e.OpenDialog = nullptr;
}

uint64_t stateHash(const Engine& e, const VariableMask* mask) {
    HashInput in;
    addScript(in, e.script);
    addVariables(in, mask ? maskedVariables(e.vars, *mask) : e.vars);
    addChoice(in, e);
    in.text(e.scene.CurrentBackgroundName);
    in.text(e.scene.CurrentSpriteSpec);
    in.text(e.scene.CurrentOverlayName);
    in.text(e.sound.LoopEffectName);
    // std::hash promises equal results for equal bytes only within one run of the program, so the
    // value serves to compare states in memory, not to be kept in a file.
    return std::hash<std::string>{}(in.bytes);
}

}  // namespace orv::tool
