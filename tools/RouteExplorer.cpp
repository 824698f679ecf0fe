// The route explorer's run: workers, each with an engine of its own on the headless
// platform, take paths off one shared stack. A path starts at a decision's snapshot,
// takes one option and plays on, turning pages by itself, until the next decision, an
// ending or a dead end; a decision met for the first time is snapshot once and each of
// its options becomes a path. Decisions met again (by their state hash) are not played
// twice, so loops end and paths that meet again are explored once.
//
// Index of this file:
//   - a worker: its platform, its engine, what it sees on a path
//   - playing one stretch of a path
//   - the shared stack and the run
#include "tools/RouteExplorer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include "archive/ArchiveSet.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "platform/DialogModel.h"
#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/Screens.h"
#include "script/Jumps.h"
#include "script/Script.h"
#include "tools/EngineSnapshot.h"
#include "tools/ExploreDecisions.h"
#include "tools/ExploreExtras.h"
#include "tools/ExploreGameCopy.h"
#include "tools/LiveVariables.h"
#include "tools/RouteCoverage.h"
#include "tools/ToolCommand.h"

namespace orv::tool {
namespace {

// A path that shows nothing new for this long waits for ever; one that runs this long
// without a decision or an ending is taken for one that never stops.
constexpr uint32_t StallMs = 10 * 60 * 1000;
constexpr uint32_t StretchLimitMs = 4 * 60 * 60 * 1000;
// The stepper gives up a run after this many lines without a wait: a loop that never
// waits, which no click can end.
constexpr int EndlessRunLines = 10000;
// Where the explorer clicks to turn a page: above the message window and its buttons.
constexpr int PageClickX = 790, PageClickY = 440;
// The script the engine's own title return loads.
constexpr const char* TitleReturnScript = "STITLE";
constexpr const char* QuitQuestion = "ゲームを終了しますか？";

// --- A worker ----------------------------------------------------------------------------

// The quit question of `exitgame` is an ending on its own; answered "cancel", the path
// goes on to see what follows when the player says no.
class ExplorerPlatform : public HeadlessPlatform, public WorkerMemory {
public:
    bool quitAsked = false;
    bool nameEntered = false;  // the path went through a name entry
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons) override {
        if (buttons == MessageButtons::OkCancel && text == QuitQuestion) {
            quitAsked = true;
            return MessageResult::Cancel;
        }
        return HeadlessPlatform::messageBox(text, caption, icon, buttons);
    }
    // A dialog with no way out but its ＯＫ (the name entry) is accepted as it stands, with
    // the names it offers; any other is closed as a player who wants nothing of it would.
    bool runModalDialog(DialogModel& model) override {
        if (model.closeCaption().empty())
            for (const DialogPage& page : model.pages())
                for (const DialogControl& control : page.controls)
                    if (control.kind == DialogControl::Kind::Button && control.caption == "ＯＫ" && !model.closed()) {
                        model.press(control.name);
                        nameEntered = true;
                    }
        if (!model.closed()) model.close();
        return true;
    }
    // No one looks at the screen: what the engine shows is not copied anywhere. The engine
    // reads the picture area only to draw over it (a notice, a transition's first frame),
    // and what it draws decides nothing on a path.
    void copyToPictureArea(const PixelView&, Rect, int, int) override {}

    bool firstTime(const std::string& key) override { return done_.insert(key).second; }

private:
    std::set<std::string> done_;
};

std::string textOf(std::string text) {
    bool ok = true;
    utf8ToSjis(text, &ok);
    return ok ? text : sjisToUtf8(text);
}

std::string lineText(const ScriptState& s, int32_t position) {
    if (position < 0 || position >= s.ScriptSize) return {};
    return reinterpret_cast<const char*>(&s.ScriptBuffer[position]);
}

int lineNumber(const ScriptState& s, int32_t position) {
    int line = 1;
    for (int32_t i = 0; i < position && i < s.ScriptSize; ++i) line += s.ScriptBuffer[i] == 0;
    return line;
}

std::string place(const Engine& e) {
    return sjisToUtf8(e.script.LoadedScriptName) + ":" + std::to_string(lineNumber(e.script, e.script.LineStart));
}

// What the way to a decision left in the worker's own memory of the path: the labels of
// the running script passed so far name the ending the path comes to.
struct PathMemory {
    std::string currentScript;
    std::vector<std::string> labelsInScript;
    int pickInARow = -1;  // the option a run of screens of the same kind keeps taking
    bool throughNameEntry = false;
};

struct Outcome {
    Target to;
    std::vector<std::string> endingsOnTheWay;
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, EndingInfo>> endings;  // every ending met, with its details
    std::optional<DecisionNode> decision;
};

struct Worker : EngineObserver, EntryReadListener {
    ExplorerPlatform platform;
    std::unique_ptr<Engine> engine;
    const std::set<std::string>* titleScripts = nullptr;  // null until the title is known
    const LiveVariables* live = nullptr;                  // null until then too

    // Over the worker's life.
    std::set<std::pair<std::string, int>> entriesRead;
    // Read after a name entry, where the player could have changed the name: the voices
    // among them stand for their "X" takes too.
    std::set<std::pair<std::string, int>> entriesAfterNameEntry;
    std::set<std::string> scriptsRun, dataScripts, labelsReached;

    // Along one stretch of a path.
    std::string currentScript;
    std::vector<std::string> labelsInScript;  // in the order first met
    bool titleReached = false;
    std::string endScript;
    std::vector<std::string> endLabels;
    std::vector<std::string> errors;
    uint32_t lastProgressMs = 0;
    std::set<std::pair<std::string, int32_t>> linesRead;  // a line read again is no progress
    int linesThisPass = 0;
    int pickInARow = -1;

    explicit Worker(const std::string& configDir) {
        setEntryReadListener(this);
        EngineOptions options;
        options.configDir = configDir;
        options.seeded = true;
        options.seed = 1;
        engine = std::make_unique<Engine>(platform, options);
        engine->observer = this;
        if (!FormCreate(*engine)) throw ToolError("the game does not start");
        // A player's own settings that go faster and change no branch: every transition a
        // cut, every line typed at once.
        engine->settings.GMode = true;
        engine->settings.TextSpeedFast = true;
        runPass(*engine);  // the game start
        if (engine->loop.WindowClosed) throw ToolError("the game does not start");
    }
    ~Worker() override { setEntryReadListener(nullptr); }

    void scriptLoaded(std::string_view name, int target) override {
        if (target != 1) {
            dataScripts.insert(std::string(name));
            return;
        }
        if (titleScripts && titleScripts->count(std::string(name)) && !titleReached) {
            titleReached = true;
            endScript = currentScript;
            endLabels = labelsInScript;
        }
        scriptsRun.insert(std::string(name));
        currentScript = name;
        labelsInScript.clear();
    }

    // A line is in a label's scene when it is the label's line or the first line after it
    // (where a jump to the label lands).
    void lineRead(int32_t position) override {
        const ScriptState& s = engine->script;
        ++linesThisPass;
        if (linesRead.insert({s.LoadedScriptName, position}).second) lastProgressMs = platform.tickMs();
        std::string line = lineText(s, position);
        if (line.empty() || line[0] != ':') {
            int32_t previous = position - 1;
            while (previous > 0 && s.ScriptBuffer[previous - 1] != 0) --previous;
            line = position > 0 ? lineText(s, previous) : std::string();
        }
        if (line.size() < 2 || line[0] != ':') return;
        const std::string label = line.substr(1);
        labelsReached.insert(s.LoadedScriptName + ":" + upperAscii(label));
        if (std::find(labelsInScript.begin(), labelsInScript.end(), label) == labelsInScript.end())
            labelsInScript.push_back(label);
    }

    void scriptError(const std::string& text) override {
        std::string message = textOf(text);
        if (std::find(errors.begin(), errors.end(), message) == errors.end()) errors.push_back(message);
    }

    void entryRead(const ArchiveHit& hit) override {
        entriesRead.insert({hit.archive->path(), hit.index});
        if (platform.nameEntered) entriesAfterNameEntry.insert({hit.archive->path(), hit.index});
    }

    void startStretch(const PathMemory& memory = {}) {
        titleReached = false;
        errors.clear();
        linesRead.clear();
        currentScript = memory.currentScript.empty() ? engine->script.LoadedScriptName : memory.currentScript;
        labelsInScript = memory.labelsInScript;
        pickInARow = memory.pickInARow;
        lastProgressMs = platform.tickMs();
        platform.quitAsked = false;
        platform.nameEntered = memory.throughNameEntry;
    }
};

// --- Playing one stretch of a path -------------------------------------------------------

std::string joinLabels(const std::vector<std::string>& labels) {
    std::string text;
    for (const std::string& label : labels) text += (text.empty() ? "" : " → ") + sjisToUtf8(label);
    return text;
}

std::string endState(const Engine& e) {
    std::string state;
    auto add = [&](const std::string& item) { state += (state.empty() ? "" : " ") + item; };
    auto flags = [&](char bank, const auto& flagBank, int width) {
        for (int n = 0; n < flagBank.size; ++n)
            if (flagBank.test(n)) {
                std::string digits = std::to_string(n);
                add(bank + std::string(std::max(0, width - static_cast<int>(digits.size())), '0') + digits);
            }
    };
    flags('F', e.vars.F, 3);
    flags('E', e.vars.E, 3);
    for (int n = 0; n < static_cast<int>(e.vars.V.size()); ++n)
        if (e.vars.V[n] != 0) {
            char name[16];
            std::snprintf(name, sizeof name, "V%03d", n);
            add(std::string(name) + "=" + std::to_string(e.vars.V[n]));
        }
    for (int n = 0; n < static_cast<int>(e.vars.G.size()); ++n)
        if (e.vars.G[n] != 0) add("G" + std::to_string(n) + "=" + std::to_string(e.vars.G[n]));
    return state.empty() ? "(nothing set)" : state;
}

std::string ending(Worker& w, Outcome& out, const std::string& kind, const std::string& script,
                   const std::vector<std::string>& labels) {
    EndingInfo info;
    info.kind = kind;
    info.script = sjisToUtf8(script);
    for (const std::string& label : labels) info.labels.push_back(sjisToUtf8(label));
    info.states.insert(endState(*w.engine));
    std::string name = kind + " in " + info.script;
    if (!labels.empty()) name += " (" + joinLabels(labels) + ")";
    out.endings.emplace_back(name, info);
    return name;
}

bool atEndOfStory(const Engine& e) {
    const ScriptState& s = e.script;
    return s.ScriptActive && s.NeedLine && s.ScriptPos >= s.ScriptSize && s.CallDepth == 0 &&
           e.loop.TextWait == WaitNone && e.loop.SelectActive == 0 && e.loop.EngineMode == ModeScript;
}

std::string describeStall(const Engine& e) {
    const LoopState& loop = e.loop;
    if (!e.script.ScriptActive) return "the script stops at " + place(e);
    if (loop.EngineMode != ModeScript)
        return "stays in engine mode " + std::to_string(loop.EngineMode) + " at " + place(e);
    if (loop.SelectActive != 0) return "a choice of kind " + std::to_string(loop.SelectActive) + " that nothing can pick at " + place(e);
    if (loop.VoiceWait) return "waits for a voice that never ends at " + place(e);
    return "waits for ever at " + place(e);
}

void clickPage(Engine& e) {
    PBMouseDown(e, MouseButton::Left, PageClickX, PageClickY);
    PBMouseUp(e, MouseButton::Left, PageClickX, PageClickY);
}

uint64_t decisionHash(Worker& w) {
    std::optional<VariableMask> mask;
    if (w.live) mask = w.live->at(*w.engine);
    const uint64_t hash = stateHash(*w.engine, mask ? &*mask : nullptr);
    return hash == StartNode ? 1 : hash;
}

// Plays on from where the engine is until the next decision, an ending or a dead end; a
// replay from an extras screen also until that screen is back (an ending without a name).
// The picture viewer and the recollection screen met on a path branch no story: what
// they show comes from what earlier plays unlocked, and the extras pass visits them. The
// path looks in and leaves at once, back to the script that opened them.
Outcome playStretch(Worker& w, int screenMode = -1) {
    Engine& e = *w.engine;
    Outcome out;
    const uint32_t startMs = w.platform.tickMs();
    auto finish = [&](Target::Kind kind, std::string name) {
        out.to.kind = kind;
        out.to.name = std::move(name);
        out.errors = w.errors;
        return out;
    };
    for (;;) {
        if (e.loop.EngineMode == screenMode) return finish(Target::Ending, "");
        if (w.platform.quitAsked) {
            w.platform.quitAsked = false;
            out.endingsOnTheWay.push_back(ending(w, out, "exitgame", w.currentScript, w.labelsInScript));
        }
        if (w.titleReached) return finish(Target::Ending, ending(w, out, "return to the title", w.endScript, w.endLabels));
        if (e.loop.WindowClosed) return finish(Target::Ending, ending(w, out, "the window closes", w.currentScript, w.labelsInScript));
        if (!e.loop.BusyEffect && !e.OpenDialog) {
            if (const DecisionKind* kind = openDecision(e)) {
                if (kind->samePickInARow && w.pickInARow >= 0) {
                    kind->take(e, w.pickInARow);
                    runPass(e);
                    continue;
                }
                if (!kind->samePickInARow) w.pickInARow = -1;
                DecisionNode node{kind->name, sjisToUtf8(e.script.LoadedScriptName), lineNumber(e.script, e.script.LineStart),
                                  kind->options(e)};
                if (node.options.empty())
                    return finish(Target::DeadEnd, "a " + node.kind + " with nothing to pick at " + place(e));
                out.to.kind = Target::Decision;
                out.to.decision = decisionHash(w);
                out.decision = std::move(node);
                out.errors = w.errors;
                return out;
            }
        }
        if (atEndOfStory(e)) return finish(Target::Ending, ending(w, out, "end of the story", w.currentScript, w.labelsInScript));
        const uint32_t now = w.platform.tickMs();
        if (now - w.lastProgressMs > StallMs) return finish(Target::DeadEnd, describeStall(e));
        if (now - startMs > StretchLimitMs)
            return finish(Target::DeadEnd, "plays on for hours without a decision or an ending, last at " + place(e));
        if (!e.loop.BusyEffect && !e.OpenDialog && !leaveExtraScreen(e)) clickPage(e);
        w.linesThisPass = 0;
        runPass(e);
        if (w.linesThisPass >= EndlessRunLines) return finish(Target::DeadEnd, "runs round a loop that never waits at " + place(e));
    }
}

// --- The shared stack and the run --------------------------------------------------------

struct PathStart {
    std::shared_ptr<const EngineSnapshot> at;
    uint64_t from = StartNode;
    int option = 0;
    std::string caption;
    std::shared_ptr<const PathMemory> memory;
};

struct Exploration {
    const ExploreOptions& options;
    std::string configDir;
    std::set<std::string> titleScripts;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PathStart> stack;  // last in, first out: few snapshots wait at once
    int busy = 0;
    uint64_t queued = 0;
    ExploreResult result;
    Unlocks unlocks;  // what every path left for the extras
    std::exception_ptr failure;
    std::chrono::steady_clock::time_point lastProgress{};

    Exploration(const ExploreOptions& o, std::string config) : options(o), configDir(std::move(config)) {}

    void printProgress(bool last) {
        if (!options.progress) return;
        auto now = std::chrono::steady_clock::now();
        if (!last && now - lastProgress < std::chrono::milliseconds(200)) return;
        lastProgress = now;
        std::fprintf(stderr, "\rpaths %llu done, %zu queued, %zu endings found%s",
                     static_cast<unsigned long long>(result.pathsRun), stack.size(), result.endings.size(),
                     last ? "\n" : "");
    }

    // Takes what a stretch found into the result and queues the options of a new decision.
    void record(Worker& w, const PathStart& start, Outcome& out) {
        std::unique_lock lock(mutex);
        unlocks.addFrom(*w.engine);
        for (auto& [name, info] : out.endings) {
            auto [at, fresh] = result.endings.emplace(name, info);
            if (!fresh) at->second.states.insert(info.states.begin(), info.states.end());
        }
        if (out.to.kind == Target::DeadEnd) result.deadEnds.insert(out.to.name);
        result.edges.push_back({start.from, start.option, start.caption, out.to, out.endingsOnTheWay, out.errors});
        ++result.pathsRun;
        if (out.to.kind != Target::Decision || !result.decisions.emplace(out.to.decision, *out.decision).second) {
            printProgress(false);
            return;
        }
        if (options.maxPaths != 0 && queued >= options.maxPaths) {
            result.truncated = true;
            return;
        }
        lock.unlock();
        auto snapshot = std::make_shared<const EngineSnapshot>(takeSnapshot(*w.engine));
        auto memory = std::make_shared<const PathMemory>(PathMemory{w.currentScript, w.labelsInScript, w.pickInARow, w.platform.nameEntered});
        lock.lock();
        const auto& captions = out.decision->options;
        // Pushed last to first, so the first option is taken first.
        for (int i = static_cast<int>(captions.size()) - 1; i >= 0; --i)
            stack.push_back({snapshot, out.to.decision, i, captions[i], memory});
        queued += captions.size();
        printProgress(false);
        changed.notify_all();
    }

    void work(Worker& w) {
        for (;;) {
            PathStart start;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !stack.empty() || busy == 0 || failure; });
                if (stack.empty() || failure) {
                    changed.notify_all();
                    return;
                }
                start = std::move(stack.back());
                stack.pop_back();
                ++busy;
            }
            try {
                restoreSnapshot(*w.engine, *start.at);
                w.startStretch(*start.memory);
                if (const DecisionKind* kind = openDecision(*w.engine)) {
                    w.pickInARow = kind->samePickInARow ? start.option : -1;
                    kind->take(*w.engine, start.option);
                    // A decision that plays on by itself (a battle) is progress.
                    w.lastProgressMs = w.platform.tickMs();
                }
                Outcome out = playStretch(w);
                record(w, start, out);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
            }
            std::lock_guard lock(mutex);
            --busy;
            changed.notify_all();
        }
    }
};

void startFrom(Engine& e, const ExploreOptions& options) {
    const std::string script = upperAscii(options.fromScript);
    e.script.CallDepth = 0;
    if (!LoadScript(e, script, 1)) throw ToolError("--from: the game has no script '" + options.fromScript + "'");
    e.script.CurrentScriptName = script;
    scriptChangeReset(e);
    if (!options.fromLabel.empty() && !JumpToLabel(e, utf8ToSjis(options.fromLabel)))
        throw ToolError("--from: script '" + options.fromScript + "' has no label '" + options.fromLabel + "'");
}

void addUsage(RouteUsage& usage, const Worker& w) {
    usage.entriesRead.insert(w.entriesRead.begin(), w.entriesRead.end());
    usage.entriesAfterNameEntry.insert(w.entriesAfterNameEntry.begin(), w.entriesAfterNameEntry.end());
    usage.scriptsRun.insert(w.scriptsRun.begin(), w.scriptsRun.end());
    usage.dataScripts.insert(w.dataScripts.begin(), w.dataScripts.end());
    usage.labelsReached.insert(w.labelsReached.begin(), w.labelsReached.end());
}

// --- The extras pass ---------------------------------------------------------------------

// A replay plays on like a path, but alone: a decision on the way takes its options in
// turn, the next one each time the same decision comes again, so that a loop back to a
// choice is left. A replay that keeps meeting decisions never ends.
constexpr int ReplayDecisionLimit = 500;

class ExtrasPass : public ExtrasPlayer {
public:
    ExtrasPass(Worker& w, const EngineSnapshot& base, const Unlocks& unlocks, ExploreResult& result)
        : w_(w), base_(base), unlocks_(unlocks), result_(result) {}

    void reset() override {
        Engine& e = *w_.engine;
        leaveViewer(e);
        leaveRecollection(e);
        restoreSnapshot(e, base_);
        unlocks_.applyTo(e);
        w_.startStretch();
        deadEnd_.clear();
    }

    void playReplay(int screenMode) override {
        Engine& e = *w_.engine;
        std::map<uint64_t, int> visits;
        for (int decisions = 0;; ++decisions) {
            Outcome out = playStretch(w_, screenMode);
            if (out.to.kind == Target::DeadEnd) deadEnd_ = out.to.name;
            // The story's end inside a replay leaves the player in it with no way back.
            if (out.to.kind == Target::Ending && !out.endings.empty() && out.endings.back().second.kind == "end of the story")
                deadEnd_ = "a replay that ends without coming back to its screen at " + place(e);
            if (out.to.kind != Target::Decision) return;
            if (decisions == ReplayDecisionLimit) {
                deadEnd_ = "a replay that never ends, last at " + place(e);
                return;
            }
            const DecisionKind* kind = openDecision(e);
            const int option = visits[out.to.decision]++ % static_cast<int>(out.decision->options.size());
            if (kind->samePickInARow) w_.pickInARow = option;
            kind->take(e, option);
            w_.lastProgressMs = w_.platform.tickMs();
        }
    }

    void finish(std::vector<std::string> way) override {
        result_.extras.push_back({std::move(way), w_.errors, deadEnd_});
        if (!deadEnd_.empty()) result_.deadEnds.insert(deadEnd_);
    }

private:
    Worker& w_;
    const EngineSnapshot& base_;
    const Unlocks& unlocks_;
    ExploreResult& result_;
    std::string deadEnd_;
};

}  // namespace

ExploreResult exploreGame(const ExploreOptions& options) {
    GameCopy copy(options);
    Exploration run(options, copy.configDir);
    RouteUsage usage;
    {
        // The title is the script of the first decision from the game's start; a path that
        // loads it again (or the engine's own title return) has returned to the title.
        auto first = std::make_unique<Worker>(copy.configDir);
        // Where the extras open from: the game just started, nothing unlocked yet.
        const EngineSnapshot base = takeSnapshot(*first->engine);
        first->startStretch();
        Outcome out = playStretch(*first);
        run.titleScripts = {TitleReturnScript};
        if (out.to.kind == Target::Decision) run.titleScripts.insert(upperAscii(first->engine->script.LoadedScriptName));
        const LiveVariables live(first->engine->archives, run.titleScripts);
        first->live = &live;
        if (options.fromScript.empty()) {
            first->titleScripts = &run.titleScripts;
            if (out.to.kind == Target::Decision) out.to.decision = decisionHash(*first);
            run.record(*first, {nullptr, StartNode, -1, "", nullptr}, out);
        } else {
            first.reset();  // its read listener goes before the next one's comes
            first = std::make_unique<Worker>(copy.configDir);
            first->titleScripts = &run.titleScripts;
            first->live = &live;
            startFrom(*first->engine, options);
            first->startStretch();
            Outcome from = playStretch(*first);
            run.record(*first, {nullptr, StartNode, -1, "", nullptr}, from);
        }
        const int helpers = std::max(1, options.jobs) - 1;
        std::vector<std::unique_ptr<Worker>> workers(helpers);
        std::vector<std::thread> threads;
        for (int i = 0; i < helpers; ++i)
            threads.emplace_back([&, i] {
                try {
                    workers[i] = std::make_unique<Worker>(copy.configDir);
                    workers[i]->titleScripts = &run.titleScripts;
                    workers[i]->live = &live;
                } catch (...) {
                    std::lock_guard lock(run.mutex);
                    if (!run.failure) run.failure = std::current_exception();
                    run.changed.notify_all();
                    return;
                }
                run.work(*workers[i]);
                // The read listener is the thread's own: the worker goes on this thread.
                std::lock_guard lock(run.mutex);
                addUsage(usage, *workers[i]);
                workers[i].reset();
            });
        run.work(*first);
        for (std::thread& thread : threads) thread.join();
        if (!run.failure) {
            first->titleScripts = &run.titleScripts;
            ExtrasPass extras(*first, base, run.unlocks, run.result);
            findNeverUnlocked(*first->engine, run.unlocks, run.result);
            visitExtras(*first->engine, extras);
        }
        addUsage(usage, *first);
    }
    if (run.failure) std::rethrow_exception(run.failure);
    run.printProgress(true);
    ArchiveSet archives;
    archives.loadAll(copy.gameDir + "/");
    findUnused(archives, usage, run.result);
    findUnreached(archives, usage, run.result);
    // In the order of the map, not of the workers that ran them: the report (the shortest
    // of routes as long as each other) reads them in this order.
    std::sort(run.result.edges.begin(), run.result.edges.end(), [](const RouteEdge& a, const RouteEdge& b) {
        return std::tie(a.from, a.option) < std::tie(b.from, b.option);
    });
    return std::move(run.result);
}

}  // namespace orv::tool
