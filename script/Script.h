// Loading scripts and stepping through them: the interpreter's front end.
#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

struct Engine;

constexpr int CommandCount = 64;
constexpr int InlineTagCount = 10;
// The command keywords; a keyword's index is its opcode, and the order is part of the
// language: keywords are tried in this order, so "exitgame" is found before "exit".
extern const char* const CommandTable[CommandCount];
extern const char* const InlineTagTable[InlineTagCount];

enum CommandResult : int32_t { GoOn = 0, EndRun = 1, Reexecute = 2 };

// Loads the named script: target 1 into the main buffer (resetting the stepper),
// target 2 into the auxiliary buffer. Returns false, changing nothing, when neither data
// archive holds the name or the entry does not fit the buffer.
bool LoadScript(Engine& engine, std::string_view name, int target);

// One run of the stepper: reads and executes lines until the script must wait.
void StepScript(Engine& engine);

// The opcode of the command keyword at `text` (the bytes after the prefix), by prefix in
// table order and without regard to case; -1 when no keyword matches.
int matchCommand(const uint8_t* text);
// The index of the first keyword of `table` that `text` begins with, compared as
// matchCommand compares; -1 when none does.
int matchKeyword(const uint8_t* text, const char* const* table, int count);

// Executes one command line (prefix byte included). `line` is the NUL-terminated line
// buffer, which the command may rewrite. Returns GoOn, EndRun or Reexecute.
int ExecuteCommand(Engine& engine, int opcode, uint8_t* line);

// The byte after the number at `text` (decimal digits), and the number in `value`.
const uint8_t* readNumber(const uint8_t* text, int32_t& value);

}  // namespace orv
