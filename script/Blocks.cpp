// The conditional commands: `if`, and the block selections `cjmp` and `switch`.
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "script/Expression.h"
#include "script/Jumps.h"
#include "script/Script.h"

namespace orv {
namespace {

// Treats the script as one buffer of zero-terminated lines and branches mostly by moving
// ScriptPos. commandIf needs only its own line: it jumps to a label or puts the command after the
// condition in the line's place and asks for another run. commandCjmp picks a block by number and
// commandSwitch by the first condition that holds; both scan forward from ScriptPos and tell block
// lines by how they begin.
const char* lineAt(const ScriptState& s, int32_t position) {
    return reinterpret_cast<const char*>(&s.ScriptBuffer[position]);
}

int32_t nextLine(const ScriptState& s, int32_t position) {
    while (position < s.ScriptSize && s.ScriptBuffer[position] != 0) ++position;
    // Can be one past ScriptSize when the last line has no terminator, so callers compare with <
    // and not with equality.
    return position + 1;
}

// The start of the first line at or after `position` that begins with `first`, or the
// script's size when there is none.
int32_t findLineStarting(const ScriptState& s, int32_t position, char first) {
    while (position < s.ScriptSize) {
        if (lineAt(s, position)[0] == first) return position;
        position = nextLine(s, position);
    }
    return s.ScriptSize;
}

bool startsWithNameIgnoringCase(const char* text, const std::string& name) {
    for (size_t i = 0; i < name.size(); ++i)
        if (text[i] == 0 || std::toupper(static_cast<unsigned char>(text[i])) !=
                                std::toupper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

}  // namespace

int commandIf(Engine& e, uint8_t* line) {
    char* text = reinterpret_cast<char*>(line);
    if (!TestCondition(e, text + 4)) return EndRun;
    // The first ')' ends the condition, so the condition itself can't contain one.
    int close = 4;
    while (close < 200 && text[close] != 0 && text[close] != ')') ++close;
    if (close >= 200 || text[close] != ')') {
        scriptWarning(e, "condition without ')'");
        return EndRun;
    }
    const char* target = text + close + 1;
    while (*target == ' ') ++target;
    if (*target == '*' || *target == '@' || *target == '!') {
        size_t length = std::strlen(target);
        if (length > 199) return EndRun;
        // Source and destination overlap in the same line, hence memmove; the extra byte carries
        // the terminator along.
        std::memmove(line, target, length + 1);
        return Reexecute;
    }
    if (!JumpToLabel(e, target)) scriptWarning(e, "missing label '" + std::string(target) + "'");
    return EndRun;
}

int commandCjmp(Engine& e, const uint8_t* line) {
    ScriptState& s = e.script;
    int32_t n = line[5] == 0 ? e.vars.S[6] : Evaluate(e, reinterpret_cast<const char*>(line) + 6);
    // A negative number selects nothing and leaves ScriptPos alone, so the script runs on into the
    // lines that follow.
    if (n < 0) return GoOn;
    int32_t close = findLineStarting(s, s.ScriptPos, '}');
    int32_t end = close < s.ScriptSize ? nextLine(s, close) : s.ScriptSize;
    int32_t position = s.ScriptPos;
    for (int32_t i = 0;; ++i) {
        // Blocks count from 0. With the lines {, a, {, b, } a value of 1 continues at b, and 2
        // finds no further opening before the end and continues after the closing line.
        int32_t open = findLineStarting(s, position, '{');
        if (open >= end) {
            s.ScriptPos = end;
            return GoOn;
        }
        position = nextLine(s, open);
        if (i == n) {
            s.ScriptPos = position;
            return GoOn;
        }
    }
}

int commandSwitch(Engine& e, const uint8_t* line) {
    ScriptState& s = e.script;
    std::string name;
    if (line[7] != 0) name = reinterpret_cast<const char*>(line) + 8;
    int32_t end = s.ScriptSize;
    for (int32_t p = s.ScriptPos; p < s.ScriptSize; p = nextLine(s, p)) {
        const char* candidate = lineAt(s, p);
        // A named switch looks for the end that carries its name, so a plain '}' inside it doesn't
        // close it.
        if (name.empty() ? candidate[0] == '}' : isNamedBlockEnd(candidate, name)) {
            end = p;
            break;
        }
    }
    for (int32_t p = s.ScriptPos; p < end; p = nextLine(s, p)) {
        const char* candidate = lineAt(s, p);
        if (candidate[0] != '{') continue;
        const char* rest = candidate + 1;
        if (!name.empty()) {
            if (rest[0] != ':' || !startsWithNameIgnoringCase(rest + 1, name)) continue;
            rest += 1 + name.size();
        }
        // A bare '{' is taken unconditionally, so it has to come after the blocks with conditions.
        // Anything else after the name fails: for the name a, the line {:ab leaves b and is
        // skipped.
        if (rest[0] == '(' ? TestCondition(e, rest) : rest[0] == 0) {
            s.ScriptPos = nextLine(s, p);
            return EndRun;
        }
    }
    // Stops on the closing line itself, where commandCjmp steps past it.
    s.ScriptPos = end;
    return EndRun;
}

}  // namespace orv
