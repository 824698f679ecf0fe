/*
 * Recognises script keywords by their place in a table and reads the decimal numbers in script
 * text. The index found is the opcode that ExecuteCommand switches on, so moving an entry changes
 * which command runs.
 */
#include <cctype>
#include <cstring>

#include "script/Script.h"

namespace orv {

// The first match wins, so a longer word must stand before its own beginning: "exitgame" comes
// before "exit". A trailing space is part of the keyword.
const char* const CommandTable[CommandCount] = {
    "gra ",      "music ",   "voice ",  "go ",       "clrb",     "select",     "clickmap ", "switch",
    "chain ",    "wait_v_end", "spr ",  "calc ",     "if ",      "ptset ",     "call ",     "end",
    "mode ",     "load",     "gameinit", "grb ",     "win_close", "special ",  "gameclr",   "partsload ",
    "movie ",    "mark ",    "bg ",     "fix",       "sleep ",   "seltree",    "update",    "direct ",
    "save",      "break",    "win_open", "title ",   "backto",   "map",        "return ",   "roll ",
    "anim",      "shake",    "cjmp",    "setname",   "ovr",      "viewer",     "se ",       "seloop ",
    "seoff",     "exitgame", "rec",     "tw_set ",   "exit",     "obj_",       "sroll",     "scroll ",
    "kaisou",    "chgprm",   "cgfull",  "effect",    "vend",     "efxanim",    "battle",    "training",
};

const char* const InlineTagTable[InlineTagCount] = {
    "gra", "1", "2", "col", "wait", "voice ", "clrb", "delay", "?", "$",
};

// Only the script text is lowered, so table entries must be in lower case. Returns -1 when none
// fits.
int matchKeyword(const uint8_t* text, const char* const* table, int count) {
    for (int index = 0; index < count; ++index) {
        const char* keyword = table[index];
        size_t length = std::strlen(keyword);
        size_t i = 0;
        while (i < length && text[i] != 0 &&
               std::tolower(text[i]) == static_cast<unsigned char>(keyword[i]))
            ++i;
        if (i == length) return index;
    }
    return -1;
}

int matchCommand(const uint8_t* text) { return matchKeyword(text, CommandTable, CommandCount); }

// Stops at the first non-digit and returns its position: "12ab" gives 12 and points at 'a'.
// Without digits the value is 0.
const uint8_t* readNumber(const uint8_t* text, int32_t& value) {
    uint32_t number = 0;  // wraps rather than overflowing on absurdly long digit runs
    while (*text >= '0' && *text <= '9') number = number * 10u + (*text++ - '0');
    value = static_cast<int32_t>(number);
    return text;
}

}  // namespace orv
