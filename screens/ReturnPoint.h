// Where a scene replayed from the picture viewer or the recollection screen returns to:
// the script that opened the screen, its position and its call stack.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "script/ScriptState.h"

namespace orv {

struct Engine;

struct ReturnPoint {
    std::string scriptName;
    int32_t position = 0;
    int32_t callDepth = 0;
    std::array<CallStackEntry, CallStackSize> callStack;
};

ReturnPoint currentReturnPoint(const Engine& engine);
// Loads the script again and puts the stepper, the call stack and the message window's
// state back as they were when the point was taken.
void restoreReturnPoint(Engine& engine, const ReturnPoint& point);

}  // namespace orv
