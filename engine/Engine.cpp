/*
 * Builds the engine object and offers the shared calls by which other code logs actions, warns of
 * script errors and shows message boxes. The two logging calls and the message box all end in one
 * append to `Log`. Warnings bypass that log and go to the observer and stderr.
 */
#include "engine/Engine.h"

#include <cstdio>

#include "platform/TextCodec.h"

namespace orv {

// `store` reads the member `options`, since the parameter has been moved from; this needs
// `options` declared before `store` in Engine.
Engine::Engine(Platform& platformRef, EngineOptions engineOptions)
    : platform(platformRef),
      options(std::move(engineOptions)),
      store(options.configDir.empty() ? SettingsStore::defaultConfigDir() : options.configDir) {}

void logAction(Engine& engine, std::string action) { engine.Log.push_back(std::move(action)); }

void logCall(Engine& engine, const char* name, std::string_view argument) {
    std::string entry = std::string("call ") + name;
    if (!argument.empty()) entry += " " + sjisToUtf8(argument);
    logAction(engine, std::move(entry));
}

namespace {

// The 1-based number of the line that starts at `position` in the running script.
int lineNumberAt(const ScriptState& script, int position) {
    int line = 1;
    // Each script line ends in a zero byte: in "ab\0cd\0ef" position 6 has two zeros before it, so
    // the result is 3.
    for (int i = 0; i < position && i < script.ScriptSize; ++i)
        if (script.ScriptBuffer[i] == 0) ++line;
    return line;
}

}  // namespace

void scriptWarning(Engine& engine, const std::string& message) {
    if (!engine.options.warn && !engine.observer) return;
    const ScriptState& script = engine.script;
    // Before any script runs (start-up) there is no line to name.
    std::string text = script.LoadedScriptName.empty()
                           ? message
                           : "script " + sjisToUtf8(script.LoadedScriptName) + ":" +
                                 std::to_string(lineNumberAt(script, script.LineStart)) + ": " + message;
    if (engine.observer) engine.observer->scriptError(text);
    // Once a script is loaded the text holds its line, so the same message from another line
    // prints again.
    if (!engine.options.warn || !engine.reportedWarnings.insert(text).second) return;
    std::fprintf(stderr, "orvante: %s\n", text.c_str());
}

MessageResult showMessage(Engine& engine, std::string_view text, std::string_view caption,
                          MessageIcon icon, MessageButtons buttons) {
    logAction(engine, "message " + std::string(caption) + ": " + std::string(text));
    return engine.platform.messageBox(text, caption, icon, buttons);
}

}  // namespace orv
