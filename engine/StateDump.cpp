/*
 * Turns the engine's state into one indented JSON object and, on request, writes it to a file.
 * stateDumpJson gathers loop, script, text, sound and viewer values under top-level keys, with
 * small helpers for the variable banks and the text grid. Banks are written sparsely, so a
 * variable that does not appear is zero or unset. Names and game text are converted from Shift-JIS
 * to UTF-8 on the way, because JSON text has to be UTF-8.
 */
#include "engine/StateDump.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>

#include "engine/Engine.h"
#include "engine/ModalDialog.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace orv {
namespace {

using nlohmann::json;

// The `*` takes the zero-padded width from digits: 'V', 7 and 3 give V007. The width is a minimum,
// so a longer index is not cut.
std::string variableName(char letter, int index, int digits) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%0*d", letter, digits, index);
    return name;
}

template <size_t N>
json nonZero(char letter, const std::array<int32_t, N>& bank, int digits) {
    // Made an object explicitly, because a default json value is null and a bank of zeros would
    // then not appear as {}.
    json object = json::object();
    for (size_t i = 0; i < N; ++i)
        if (bank[i] != 0) object[variableName(letter, static_cast<int>(i), digits)] = bank[i];
    return object;
}

template <typename Bank>
json setFlags(char letter, const Bank& bank, int digits) {
    // An explicit array for the same reason: with no flag set the result is [] and not null.
    json array = json::array();
    for (int i = 0; i < Bank::size; ++i)
        if (bank.test(i)) array.push_back(variableName(letter, i, digits));
    return array;
}

json textGrid(const Engine& e) {
    json rows = json::array();
    for (const auto& row : e.text.characters) {
        std::string bytes;
        // Zero cells are dropped and the rest closes up, so 41 00 42 gives "AB" and columns cannot
        // be read off the result. The row is collected whole before conversion, since a Shift-JIS
        // character may span two bytes.
        for (uint8_t b : row)
            if (b != 0) bytes += static_cast<char>(b);
        rows.push_back(sjisToUtf8(bytes));
    }
    return rows;
}

}  // namespace

std::string stateDumpJson(const Engine& e) {
    const ScriptState& s = e.script;
    const LoopState& loop = e.loop;
    json dump;
    dump["EngineMode"] = loop.EngineMode;
    dump["ScriptActive"] = s.ScriptActive;
    dump["LoadedScriptName"] = sjisToUtf8(s.LoadedScriptName);
    dump["CurrentScriptName"] = sjisToUtf8(s.CurrentScriptName);
    dump["ScriptPos"] = s.ScriptPos;
    dump["LineStart"] = s.LineStart;
    dump["NeedLine"] = s.NeedLine;
    dump["CallDepth"] = s.CallDepth;
    json stack = json::array();
    // Bounded by the array size as well, so that a depth beyond CallStackSize does not read past
    // the stack.
    for (int i = 0; i < s.CallDepth && i < CallStackSize; ++i)
        stack.push_back({{"name", sjisToUtf8(s.CallStack[i].name)}, {"pos", s.CallStack[i].position}});
    dump["CallStack"] = stack;
    dump["TextWait"] = loop.TextWait;
    dump["WaitTicks"] = loop.WaitTicks;
    dump["SleepPasses"] = loop.SleepPasses;
    dump["SelectActive"] = loop.SelectActive;
    dump["Skipping"] = loop.Skipping;
    dump["WindowShown"] = e.text.WindowShown;
    // The last argument is the index width in the key: V000 and S000, but G0 and T0000.
    dump["V"] = nonZero('V', e.vars.V, 3);
    dump["S"] = nonZero('S', e.vars.S, 3);
    dump["G"] = nonZero('G', e.vars.G, 1);
    dump["F"] = setFlags('F', e.vars.F, 3);
    dump["T"] = setFlags('T', e.vars.T, 4);
    dump["E"] = setFlags('E', e.vars.E, 3);
    json strings = json::array();
    for (const std::string& value : s.StringVar) strings.push_back(sjisToUtf8(value));
    dump["StringVar"] = strings;
    dump["TextGrid"] = textGrid(e);
    dump["TextRow"] = e.text.TextRow;
    dump["TextColumn"] = e.text.TextColumn;
    dump["PageCharCount"] = e.text.PageCharCount;
    json backlog = json::array();
    for (const std::string& line : backlogLines(e)) backlog.push_back(sjisToUtf8(line));
    dump["Backlog"] = backlog;
    dump["SpeakerName"] = sjisToUtf8(s.SpeakerName);
    dump["LoopEffectName"] = sjisToUtf8(e.sound.LoopEffectName);
    dump["LastVoiceName"] = sjisToUtf8(s.LastVoiceName);
    dump["TickCount"] = loop.TickCount;
    dump["VirtualTimeMs"] = e.platform.tickMs();
    json times = json::array();
    // Each entry becomes a two-element array [number, ms], not an object.
    for (const auto& [number, ms] : e.transitionTimes) times.push_back({number, ms});
    dump["TransitionTimes"] = times;
    json worstFrames = json::array();
    for (const auto& frame : e.transitionWorstFrames) worstFrames.push_back({frame.number, frame.workUs, frame.periodMs});
    dump["TransitionWorstFrames"] = worstFrames;
    dump["Log"] = e.Log;
    dump["DialogTitle"] = openDialogTitle(e);
    dump["ReplayOrigin"] = s.ReplayOrigin;
    dump["ViewName"] = sjisToUtf8(e.viewer.ViewName);
    dump["ViewPage"] = e.viewer.ViewPage;
    // The Battle key exists only while a battle runs; a reader of the dump must allow for its
    // absence.
    if (e.battle.running) {
        const BattleState& b = e.battle.state;
        dump["Battle"] = {{"Hand", b.hand},           {"Laid", b.laid},       {"Active", b.active},
                          {"State", b.state},         {"Multiplier", b.multiplier}, {"Defence", b.defence},
                          {"Evasion", b.evasion},     {"Shield", b.shield}};
    }
    // Bytes that are not valid UTF-8 are replaced; the library's default would throw and lose the
    // whole dump. Keys come out sorted by name, whatever the order of the assignments above.
    return dump.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool writeStateDump(const Engine& e, const std::string& path) {
    std::string text = stateDumpJson(e);
    return writeFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace orv
