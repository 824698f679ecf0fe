// The script buffers, the stepper's cursor and the call stack.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

constexpr int ScriptBufferSize = 262144;
constexpr int LineBufferSize = 2048;
constexpr int ScriptNameField = 30;   // bytes of a script name field, NUL included
constexpr int CallStackSize = 9;
constexpr int StringVarSize = 64;

struct CallStackEntry {
    std::string name;  // at most ScriptNameField - 1 bytes
    int32_t position = 0;
};

struct ScriptState {
    std::vector<uint8_t> ScriptBuffer = std::vector<uint8_t>(ScriptBufferSize);
    int32_t ScriptSize = 0;
    int32_t ScriptPos = 0;
    int32_t LineStart = 0;
    std::array<uint8_t, LineBufferSize> LineBuffer{};
    int32_t LinePos = 0;
    bool NeedLine = true;
    bool ScriptActive = false;

    std::vector<uint8_t> AuxScriptBuffer = std::vector<uint8_t>(ScriptBufferSize);
    int32_t AuxScriptSize = 0;
    int32_t AuxScriptPos = 0;

    std::string LoadedScriptName;
    std::string CurrentScriptName;

    // Text waiting to be typed before the rest of the line; empty when none.
    std::string InsertText;
    size_t InsertPos = 0;

    std::string SpeakerName;
    std::string LastVoiceName;
    std::string PageVoiceList;
    std::array<std::string, 10> StringVar;

    std::array<CallStackEntry, CallStackSize> CallStack;
    int32_t CallDepth = 0;
    int32_t ReplayOrigin = 0;  // 0 normal play, 1 viewer replay, 2 recollection replay

    // The script a `rec` scene started from (saved with the game).
    std::string SceneScriptName;
};

}  // namespace orv
