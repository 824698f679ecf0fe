// Expressions over the variable banks, assignment lists and conditions.
#pragma once

#include <cstdint>

namespace orv {

struct Engine;

// Evaluates an expression: left to right, no precedence, no parentheses. Scanning stops
// at an end character (NUL ! & , ; < = > ] |). Any other unexpected character makes the
// whole value 0. `end`, when given, receives where the scan stopped; `failed` is set when
// a variable index was not made of digits (a script error).
int32_t Evaluate(Engine& engine, const char* text, const char** end = nullptr, bool* failed = nullptr);

// Executes an assignment list such as "V001=V001+1;F010=1". Stops at the first script
// error.
void Assign(Engine& engine, const char* text);

// Evaluates an `if` condition such as "(V001>=3&F002=1)".
bool TestCondition(Engine& engine, const char* text);

// Sets a variable by its letter and index; flags take only 0 or 1. Used by assignments
// and by other subsystems that write variables by name.
void storeVariable(Engine& engine, char letter, int index, int32_t value);

}  // namespace orv
