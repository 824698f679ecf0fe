/*
 * Saves the running script's name, position and call stack as a value, and later loads that script
 * again and puts them back.
 */
#include "screens/ReturnPoint.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "script/Script.h"

namespace orv {

ReturnPoint currentReturnPoint(const Engine& e) {
    const ScriptState& s = e.script;
    return {s.CurrentScriptName, s.ScriptPos, s.CallDepth, s.CallStack};
}

void restoreReturnPoint(Engine& e, const ReturnPoint& point) {
    ScriptState& s = e.script;
    scriptChangeReset(e);
    s.CurrentScriptName = point.scriptName;
    if (!LoadScript(e, point.scriptName, 1)) scriptWarning(e, "missing script '" + point.scriptName + "' to return to");
    // Written after the load so the saved position wins; a failed load only warns, and the rest is
    // still restored.
    s.ScriptPos = point.position;
    s.NeedLine = true;
    s.CallDepth = std::clamp(point.callDepth, 0, CallStackSize);
    s.CallStack = point.callStack;
    e.text.WindowShown = false;
}

}  // namespace orv
