/*
 * Moves the script position within a script and between scripts. A jump sets ScriptPos and
 * NeedLine in the shared script state after findLabel has scanned the main buffer. A call saves
 * the current name and position on the call stack before LoadScript overwrites the buffer, and
 * `end` pops them to go back; a chain empties the stack first, so nothing is left to return to.
 * Labels are looked up after the load because they belong to the new script.
 */
#include "script/Jumps.h"

#include <cstring>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "screens/Screens.h"
#include "script/Script.h"

namespace orv {
namespace {

bool equalsIgnoringCase(const uint8_t* a, std::string_view b, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (std::toupper(a[i]) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

struct SplitTarget {
    std::string script;
    std::string label;
};

// Splits "name[:label]" scanning from `scanFrom`: the first blank ends the name and the
// argument, the first ':' ends the name and starts the label, which runs to the line's
// end. The scan stops after byte 99 of the line.
SplitTarget splitTarget(const uint8_t* line, int nameFrom, int scanFrom) {
    SplitTarget target;
    int length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(line)));
    int end = std::min(length, 100);
    // The scan starts one byte behind the start of the name, so a separator in first place counts
    // as part of the name. "*call ev01:top" gives "ev01" and "top".
    int i = std::min(scanFrom, length);
    while (i < end && line[i] != ' ' && line[i] != ':') ++i;
    int nameStart = std::min(nameFrom, length);
    target.script.assign(reinterpret_cast<const char*>(line) + nameStart, std::max(0, i - nameStart));
    if (i < length && line[i] == ':') target.label = reinterpret_cast<const char*>(line) + i + 1;
    return target;
}

std::string nameField(std::string_view name) { return std::string(name.substr(0, ScriptNameField - 1)); }

void jumpOrWarn(Engine& e, const std::string& label) {
    if (!JumpToLabel(e, label)) scriptWarning(e, "missing label '" + label + "'");
}

}  // namespace

int32_t findLabel(const uint8_t* buffer, int32_t size, std::string_view name) {
    int32_t length = static_cast<int32_t>(name.size());
    // The bound keeps the NUL behind the name inside `size`. A ":top" at offset 10 has its NUL at
    // 14, and the result is 15.
    for (int32_t i = 0; i + 1 + length < size; ++i) {
        if (buffer[i] != ':' || buffer[i + 1 + length] != 0) continue;
        if (equalsIgnoringCase(buffer + i + 1, name, length)) return i + 1 + length + 1;
    }
    return -1;
}

bool JumpToLabel(Engine& e, std::string_view name) {
    ScriptState& s = e.script;
    // The search is limited to ScriptSize, since the buffer keeps its full length and can hold the
    // tail of a longer script loaded before.
    int32_t position = findLabel(s.ScriptBuffer.data(), s.ScriptSize, name);
    if (position < 0) return false;
    s.ScriptPos = position;
    s.NeedLine = true;
    return true;
}

bool isNamedBlockEnd(const char* line, std::string_view name) {
    if (line[0] != '}' || line[1] != ':') return false;
    const uint8_t* rest = reinterpret_cast<const uint8_t*>(line + 2);
    if (std::strlen(line + 2) != name.size()) return false;
    return equalsIgnoringCase(rest, name, name.size());
}

void returnFromCall(Engine& e) {
    ScriptState& s = e.script;
    if (s.CallDepth <= 0) return;
    s.CallDepth -= 1;
    CallStackEntry entry = s.CallStack[s.CallDepth];
    if (!LoadScript(e, entry.name, 1)) scriptWarning(e, "missing script '" + entry.name + "' to return to");
    s.CurrentScriptName = entry.name;
    // LoadScript resets the position to 0, so the saved one is put back after it.
    s.ScriptPos = entry.position;
    s.NeedLine = true;
}

int commandChain(Engine& e, uint8_t* line) {
    SplitTarget target = splitTarget(line, 7, 8);
    ScriptState& s = e.script;
    s.CallDepth = 0;
    s.CurrentScriptName = nameField(target.script);
    scriptChangeReset(e);
    if (!LoadScript(e, target.script, 1)) scriptWarning(e, "missing script '" + target.script + "'");
    if (!target.label.empty()) jumpOrWarn(e, target.label);
    return EndRun;
}

int commandCall(Engine& e, uint8_t* line) {
    ScriptState& s = e.script;
    SplitTarget target = splitTarget(line, 6, 7);
    if (s.CallDepth >= CallStackSize) {
        // No room for another return: refuse the call and keep the current script running.
        scriptWarning(e, "call stack full: cannot call '" + target.script + "'");
        return EndRun;
    }
    // This slot lies above the top of the stack and counts only once CallDepth is raised after a
    // successful load.
    s.CallStack[s.CallDepth] = {nameField(s.CurrentScriptName), s.ScriptPos};
    std::string name = target.script;
    // "$3" takes the script name from StringVar[3], and a non-digit after '$' selects entry 0. A
    // label still comes from the line.
    if (line[6] == '$') {
        int d = line[7] >= '0' && line[7] <= '9' ? line[7] - '0' : 0;
        name = s.StringVar[d];
    }
    // The caller's name changes only when the called script is really there, so that a
    // failed call cannot make a later return load the missing script.
    if (LoadScript(e, name, 1)) {
        s.CurrentScriptName = nameField(name);
        scriptChangeReset(e);
        s.CallDepth += 1;
    } else {
        scriptWarning(e, "missing script '" + name + "'");
    }
    if (!target.label.empty()) jumpOrWarn(e, target.label);
    return EndRun;
}

int commandExit(Engine& e) {
    switch (e.script.ReplayOrigin) {
    case 1: endViewerReplay(e); break;
    case 2: endRecollectionReplay(e); break;
    default: break;
    }
    return EndRun;
}

// A pending return comes first: a script called during a replay goes back to its caller, and the
// replay is left at an `end` reached with an empty stack.
int commandEnd(Engine& e) {
    if (e.script.CallDepth > 0) returnFromCall(e);
    else commandExit(e);
    return EndRun;
}

}  // namespace orv
