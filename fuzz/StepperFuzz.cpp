// Runs the stepper, the dispatcher and the evaluator over arbitrary script bytes: the
// input is a decoded script placed straight into the main buffer.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "platform/headless/HeadlessPlatform.h"
#include "script/Expression.h"
#include "script/Script.h"

namespace {

struct Fixture {
    orv::HeadlessPlatform platform;
    std::unique_ptr<orv::Engine> engine;
    Fixture() {
        orv::EngineOptions options;
        options.configDir = "/nonexistent-orvante-fuzz";
        engine = std::make_unique<orv::Engine>(platform, options);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    orv::Engine& e = *fixture.engine;
    e.vars = orv::Variables{};
    // The two big buffers stay; the cursor, names and stack start afresh.
    orv::ScriptState& script = e.script;
    script.ScriptPos = script.LineStart = script.LinePos = 0;
    script.CallDepth = 0;
    script.ReplayOrigin = 0;
    script.InsertText.clear();
    script.InsertPos = 0;
    script.PageVoiceList.clear();
    script.CurrentScriptName = script.LoadedScriptName = "MAIN";
    e.text = orv::TextPage{};
    e.backlog = orv::Backlog{};
    e.loop = orv::LoopState{};
    e.Log.clear();
    size = std::min<size_t>(size, orv::ScriptBufferSize);
    std::memcpy(e.script.ScriptBuffer.data(), data, size);
    e.script.ScriptSize = static_cast<int32_t>(size);
    e.script.ScriptActive = true;
    e.script.NeedLine = true;
    e.loop.Skipping = size > 0 && (data[0] & 1);
    // Enough runs to pass every wait a few times over.
    for (int run = 0; run < 64; ++run) {
        e.loop.TextWait = orv::WaitNone;
        e.loop.WaitTicks = 0;
        e.loop.SleepPasses = 0;
        e.loop.SelectActive = 0;
        orv::StepScript(e);
    }
    // The evaluator and the condition test on the raw bytes as text.
    std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 512));
    orv::Evaluate(e, text.c_str());
    orv::TestCondition(e, text.c_str());
    orv::Assign(e, text.c_str());
    return 0;
}
