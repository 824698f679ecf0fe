// Labels, jumps, calls, chaining and the block-selection commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

struct Engine;

// The position after the first label line ":name" in `buffer` (the ':' need not begin
// its line), comparing without regard to case; -1 when there is none.
int32_t findLabel(const uint8_t* buffer, int32_t size, std::string_view name);
// Continues after the first label line ":name" in the main buffer (without regard to
// case). Returns false, changing nothing, when there is none.
bool JumpToLabel(Engine& engine, std::string_view name);
// Pops the call stack and continues in the caller's script after its `call`.
void returnFromCall(Engine& engine);
// True when `line` is "}:" followed by exactly `name` (without regard to case).
bool isNamedBlockEnd(const char* line, std::string_view name);

int commandChain(Engine& engine, uint8_t* line);
int commandCall(Engine& engine, uint8_t* line);
int commandEnd(Engine& engine);
// `exit` and `vend`: leave a replayed scene; nothing during normal play.
int commandExit(Engine& engine);
int commandIf(Engine& engine, uint8_t* line);
int commandCjmp(Engine& engine, const uint8_t* line);
int commandSwitch(Engine& engine, const uint8_t* line);

}  // namespace orv
