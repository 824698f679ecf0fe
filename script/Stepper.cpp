// The line stepper: reads the running script line by line, dispatches each line by its
// first byte, and types text lines one character at a time.
//
// Index of this file:
//   - helpers (Shift-JIS bytes, waits)
//   - line kinds: block starts, page ends, speaker lines
//   - text typing: inline tags, ruby, marks, characters
//   - StepScript
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "graphics/PictureCommands.h"
#include "script/Expression.h"
#include "script/Jumps.h"
#include "script/Script.h"
#include "sound/SoundCommands.h"
#include "text/Backlog.h"
#include "text/MessageWindow.h"

namespace orv {
namespace {

// A run that executes this many lines without waiting gives the window a pass before it
// goes on, so that a script looping on itself cannot freeze the game.
constexpr int MaxLinesPerRun = 10000;

enum class Typed { EndRun, NextLine };

bool isOneByte(uint8_t b) { return b >= 0x20 && b <= 0x7E; }

// Characters of the text that are drawn but kept out of the backlog: ◆ § √.
bool keptOutOfBacklog(uint8_t lead, uint8_t trail) {
    return lead == 0x81 && (trail == 0x9F || trail == 0x98 || trail == 0xE3);
}

bool isFullWidthDigit(const uint8_t* p) { return p[0] == 0x82 && p[1] >= 0x4F && p[1] <= 0x58; }
bool isFullWidthDollar(const uint8_t* p) { return p[0] == 0x81 && p[1] == 0x90; }

const char* HetareName = "\x82\xD6\x82\xBD\x82\xEA";  // へたれ

char* lineText(Engine& e) { return reinterpret_cast<char*>(e.script.LineBuffer.data()); }

void finishPage(Engine& e, int32_t wait) {
    e.loop.TextWait = wait;
    computeAutoWait(e);
    e.loop.ClickThrough = false;
}

// The position of the start of the line after the one that begins at `position`.
int32_t nextLineStart(const ScriptState& s, int32_t position) {
    while (position < s.ScriptSize && s.ScriptBuffer[position] != 0) ++position;
    return position + 1;
}

// A block start met in straight-line execution skips to the block's end line.
void skipBlock(Engine& e) {
    ScriptState& s = e.script;
    const uint8_t* line = s.LineBuffer.data();
    std::string name;
    bool named = line[1] == ':';
    if (named) {
        for (const uint8_t* p = line + 2; *p && *p != '('; ++p) name += static_cast<char>(*p);
    }
    int32_t position = s.ScriptPos;
    while (position < s.ScriptSize) {
        const char* candidate = reinterpret_cast<const char*>(&s.ScriptBuffer[position]);
        if (named ? isNamedBlockEnd(candidate, name) : candidate[0] == '}') {
            s.ScriptPos = position;
            return;
        }
        position = nextLineStart(s, position);
    }
    s.ScriptPos = s.ScriptSize;
}

void speakerLine(Engine& e, Typed& typedResult, bool& typeNow) {
    ScriptState& s = e.script;
    if (!e.text.WindowShown && e.vars.S[150] == 0) clearMessageWindow(e);
    if (e.vars.S[150] != 0) {
        s.LinePos = 1;
        e.text.SpeakerLineFlag = true;
        s.NeedLine = false;
        typeNow = true;
        return;
    }
    const uint8_t* rest = s.LineBuffer.data() + 1;
    std::string name = reinterpret_cast<const char*>(rest);
    if (isFullWidthDollar(rest) && isFullWidthDigit(rest + 2)) name = s.StringVar[rest[3] - 0x4F];
    appendBacklog(e, name);
    newBacklogLine(e);
    setSpeakerRow(e, name);
    typedResult = Typed::NextLine;
}

// --- Text typing --------------------------------------------------------------------

// Finishes a line that ended inside a tag or ruby: no backlog line, no row advance.
Typed finishSilently(Engine& e) {
    e.script.NeedLine = true;
    return Typed::NextLine;
}

// Moves past the next ']' of the line; false when the line ends first.
bool skipPastBracket(Engine& e) {
    ScriptState& s = e.script;
    while (s.LineBuffer[s.LinePos] != 0 && s.LineBuffer[s.LinePos] != ']') ++s.LinePos;
    if (s.LineBuffer[s.LinePos] == 0) return false;
    ++s.LinePos;
    return true;
}

std::string bracketArgument(const uint8_t* p) {
    std::string text;
    while (*p && *p != ']') text += static_cast<char>(*p++);
    return text;
}

int32_t numberAt(const uint8_t* p) {
    int32_t value;
    readNumber(p, value);
    return value;
}

// An inline tag at LinePos ('['). Returns true when the run must end.
bool inlineTag(Engine& e, Typed& result) {
    ScriptState& s = e.script;
    const uint8_t* tag = s.LineBuffer.data() + s.LinePos + 1;
    int kind = matchKeyword(tag, InlineTagTable, InlineTagCount);
    const char* keyword = kind >= 0 ? InlineTagTable[kind] : "";
    size_t length = std::strlen(keyword);
    // Word keywords take one separator byte before their argument; these three do not.
    bool attached = kind == 5 || kind == 8 || kind == 9;
    const uint8_t* argument = tag + length;
    if (!attached && kind >= 0 && *argument != 0) ++argument;
    switch (kind) {
    case 0: commandGra(e, bracketArgument(argument).c_str()); break;
    case 1: e.text.LargeText = false; refreshTextLayout(e); break;
    case 2: e.text.LargeText = true; refreshTextLayout(e); break;
    case 3: e.text.TextColourIndex = numberAt(argument); break;
    case 4:
        if (!e.loop.Skipping) e.loop.WaitTicks = numberAt(argument);
        if (!skipPastBracket(e)) finishSilently(e);
        result = Typed::EndRun;
        return true;
    case 5: {
        std::string name = reinterpret_cast<const char*>(argument);
        playVoiceTag(e, name);
        s.PageVoiceList += name + " ";
        s.LastVoiceName = name;
        break;
    }
    case 6: commandClrb(e, bracketArgument(argument).c_str()); break;
    case 7: e.loop.CharDelay = numberAt(argument); break;
    case 8: s.InsertText = std::to_string(Evaluate(e, reinterpret_cast<const char*>(argument))); s.InsertPos = 0; break;
    case 9: {
        int32_t n = numberAt(argument);
        if (n >= 0 && n <= 9 && *argument >= '0' && *argument <= '9') {
            s.InsertText = s.StringVar[n];
            s.InsertPos = 0;
        }
        break;
    }
    default: scriptWarning(e, "unknown tag '[" + bracketArgument(tag) + "]'"); break;
    }
    if (!skipPastBracket(e)) {
        result = finishSilently(e);
        return true;
    }
    return false;
}

// Ruby text at LinePos ('<'): drawn above the text without moving the cursor.
bool rubyText(Engine& e, Typed& result) {
    ScriptState& s = e.script;
    TextPage& page = e.text;
    int32_t start = ++s.LinePos;
    while (s.LineBuffer[s.LinePos] != 0 && s.LineBuffer[s.LinePos] != '>') ++s.LinePos;
    std::string text(reinterpret_cast<const char*>(s.LineBuffer.data() + start), s.LinePos - start);
    if (page.TextColumn == 0 && page.TextRow == 0 && !page.SpeakerLineFlag) page.TextRow = 1;
    int y = page.TextRow * 29 + 449, x = page.TextColumn * 12 + 53;
    if (page.TextColumn == 0) x = 77;
    if (page.TextColumn == 56) {
        x = 77;
        y = page.TextRow * 29 + 478;
    }
    drawRuby(e, text, x, y);
    if (s.LineBuffer[s.LinePos] == 0) {
        result = finishSilently(e);
        return true;
    }
    ++s.LinePos;
    return false;
}

// After a character: go on typing in this run, or wait for the character delay.
bool pauseAfterCharacter(Engine& e) {
    LoopState& loop = e.loop;
    if (e.text.SpeakerLineFlag || loop.CharDelay == 0) return false;
    if (loop.ClickThrough || e.settings.TextSpeedFast || loop.Skipping) return false;
    loop.WaitTicks = loop.CharDelay > 1 ? loop.CharDelay - 1 : 0;
    return true;
}

// A control sequence or mark at LinePos. Returns true when it decided the run's outcome.
bool controlSequence(Engine& e, Typed& result) {
    ScriptState& s = e.script;
    LoopState& loop = e.loop;
    uint8_t* p = s.LineBuffer.data() + s.LinePos;
    if (p[0] == '%') {
        int32_t n;
        const uint8_t* after = readNumber(p + 1, n);
        if (after != p + 1 && n != 0) s.LinePos = static_cast<int32_t>(after - s.LineBuffer.data());
        else s.LinePos += 1;
        if (!loop.Skipping) loop.WaitTicks = (after != p + 1 && n != 0) ? n : 10;
        result = Typed::EndRun;
        return true;
    }
    if (p[0] == '[') return inlineTag(e, result);
    if (p[0] == '<') return rubyText(e, result);
    if (p[0] == 0) {
        newBacklogLine(e);
        e.text.TextColumn = 0;
        e.text.TextRow += 1;
        e.text.SpeakerLineFlag = false;
        s.NeedLine = true;
        result = loop.Skipping ? Typed::NextLine : Typed::EndRun;
        return true;
    }
    if (p[0] == 0x81 && p[1] == 0xA5) {  // ▼ page end; the rest of the line is dropped
        newBacklogLine(e);
        finishPage(e, WaitPageEnd);
        s.NeedLine = true;
        result = Typed::EndRun;
        return true;
    }
    if (p[0] == 0x81 && p[1] == 0xA4) {  // ▽ new page at once
        newBacklogLine(e);
        clearMessageWindow(e);
        s.NeedLine = true;
        result = Typed::EndRun;
        return true;
    }
    if (p[0] == 0x81 && p[1] == 0xAC) {  // 〓 click wait, the text goes on in the same row
        finishPage(e, WaitClick);
        s.NeedLine = true;
        result = Typed::EndRun;
        return true;
    }
    if (isFullWidthDollar(p) && isFullWidthDigit(p + 2)) {
        int n = p[3] - 0x4F;
        s.LinePos += 4;
        s.InsertText = (n <= 1 && e.vars.F.test(28)) ? HetareName : s.StringVar[n];
        s.InsertPos = 0;
        return false;
    }
    return false;
}

// Types from the line (or the inserted text) until the run must end or the line is done.
Typed typeText(Engine& e) {
    ScriptState& s = e.script;
    for (;;) {
        uint8_t character[3] = {0, 0, 0};
        int length;
        if (s.InsertPos < s.InsertText.size()) {
            character[0] = static_cast<uint8_t>(s.InsertText[s.InsertPos]);
            length = isOneByte(character[0]) || s.InsertPos + 1 >= s.InsertText.size() ? 1 : 2;
            if (length == 2) character[1] = static_cast<uint8_t>(s.InsertText[s.InsertPos + 1]);
            s.InsertPos += length;
            if (s.InsertPos >= s.InsertText.size()) {
                s.InsertText.clear();
                s.InsertPos = 0;
            }
            appendBacklog(e, std::string_view(reinterpret_cast<char*>(character), length));
        } else {
            Typed result = Typed::NextLine;
            int32_t before = s.LinePos;
            if (controlSequence(e, result)) return result;
            if (s.LinePos != before) continue;  // a tag, ruby or name insert was consumed
            const uint8_t* p = s.LineBuffer.data() + s.LinePos;
            character[0] = p[0];
            length = isOneByte(p[0]) ? 1 : 2;
            if (length == 2 && p[1] == 0) {
                ++s.LinePos;  // a lead byte cut off by the line's end
                continue;
            }
            if (length == 2) character[1] = p[1];
            s.LinePos += length;
            if (!(length == 2 && keptOutOfBacklog(character[0], character[1])))
                appendBacklog(e, std::string_view(reinterpret_cast<char*>(character), length));
        }
        putCharacter(e, character, length);
        if (pauseAfterCharacter(e)) return Typed::EndRun;
    }
}

// Copies the next line into the line buffer; a line longer than the buffer is cut.
void readLine(ScriptState& s) {
    int32_t length = 0;
    while (s.ScriptPos < s.ScriptSize && s.ScriptBuffer[s.ScriptPos] != 0) {
        if (length < LineBufferSize - 1) s.LineBuffer[length++] = s.ScriptBuffer[s.ScriptPos];
        ++s.ScriptPos;
    }
    s.LineBuffer[length] = 0;
    ++s.ScriptPos;  // past the line's 0 byte
}

// Executes the line in the line buffer by its first byte.
Typed dispatchLine(Engine& e) {
    ScriptState& s = e.script;
    for (;;) {
        uint8_t first = s.LineBuffer[0];
        switch (first) {
        case 0: e.text.TextRow += 1; return Typed::NextLine;
        case '!': Assign(e, lineText(e) + 1); return Typed::NextLine;
        case ':':
        case ';':
        case '}': return Typed::NextLine;
        case '{': skipBlock(e); return Typed::NextLine;
        case '*':
        case '@': {
            int opcode = matchCommand(s.LineBuffer.data() + 1);
            if (opcode < 0) {
                scriptWarning(e, "unknown command '" + std::string(lineText(e)) + "'");
                return Typed::NextLine;
            }
            int result = ExecuteCommand(e, opcode, s.LineBuffer.data());
            if (result == Reexecute) continue;
            return result == EndRun ? Typed::EndRun : Typed::NextLine;
        }
        case '=':
            if (e.loop.Skipping) return Typed::NextLine;
            finishPage(e, WaitClick);
            return Typed::EndRun;
        case '+':
            newBacklogLine(e);
            finishPage(e, WaitPageEndQuiet);
            return Typed::EndRun;
        case '\\':
        case '~':
            newBacklogLine(e);
            finishPage(e, first == '\\' ? WaitPageEnd : WaitPageEndVoice);
            storePage(e);
            return Typed::EndRun;
        case '>': {
            Typed result = Typed::NextLine;
            bool typeNow = false;
            speakerLine(e, result, typeNow);
            return typeNow ? typeText(e) : result;
        }
        default:
            s.NeedLine = false;
            s.LinePos = 0;
            return typeText(e);
        }
    }
}

}  // namespace

void StepScript(Engine& e) {
    ScriptState& s = e.script;
    for (int lines = 0; lines < MaxLinesPerRun; ++lines) {
        if (!s.NeedLine) {
            if (typeText(e) == Typed::EndRun) return;
            continue;
        }
        e.text.SpeakerLineFlag = false;
        s.LineStart = s.ScriptPos;
        s.LinePos = 0;
        if (s.ScriptPos >= s.ScriptSize) {
            if (s.CallDepth > 0) returnFromCall(e);
            return;
        }
        if (e.observer) e.observer->lineRead(s.ScriptPos);
        readLine(s);
        if (dispatchLine(e) == Typed::EndRun) return;
        if (!s.ScriptActive) return;
    }
    scriptWarning(e, "the script ran " + std::to_string(MaxLinesPerRun) + " lines without waiting");
}

}  // namespace orv
