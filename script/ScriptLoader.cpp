/*
 * Decodes a named archive script into the main or the auxiliary buffer and rewinds that buffer's
 * cursor. The checks come before the first change, so a failed load leaves the running script
 * where it was.
 */
#include <algorithm>

#include "archive/ArchiveSet.h"
#include "engine/Engine.h"
#include "screens/Screens.h"
#include "script/Script.h"

namespace orv {

bool LoadScript(Engine& e, std::string_view name, int target) {
    std::string upper = upperAscii(name);
    ArchiveHit hit = e.archives.findScript(upper);
    if (!hit) return false;
    // A script that does not fit the buffer cannot run; the current one keeps running.
    if (hit.entry().size < 0 || hit.entry().size > ScriptBufferSize) {
        scriptWarning(e, "script '" + upper + "' is larger than " + std::to_string(ScriptBufferSize) + " bytes");
        return false;
    }
    auto bytes = readEntry(hit);
    if (!bytes) return false;
    ScriptState& s = e.script;
    // This happens for both targets, so an auxiliary load also drops text that waits to be typed.
    s.InsertText.clear();
    s.InsertPos = 0;
    reportScriptVisited(e, upper);
    std::vector<uint8_t>& buffer = target == 1 ? s.ScriptBuffer : s.AuxScriptBuffer;
    // Stored bytes are negated: (256 - s) mod 256, so 0 stays 0.
    std::transform(bytes->begin(), bytes->end(), buffer.begin(), [](uint8_t b) { return uint8_t(-b); });
    // The buffer is neither shortened nor cleared: bytes past this size can stem from an earlier
    // script, so readers must stop at it.
    int32_t size = static_cast<int32_t>(bytes->size());
    if (target == 1) {
        s.LoadedScriptName = upper.substr(0, ScriptNameField - 1);
        s.ScriptSize = size;
        s.ScriptPos = 0;
        s.NeedLine = true;
        s.ScriptActive = true;
        e.vars.S[10] = 0;
        if (e.observer) e.observer->scriptLoaded(s.LoadedScriptName, 1);
    } else {
        s.AuxScriptSize = size;
        s.AuxScriptPos = 0;
        if (e.observer) e.observer->scriptLoaded(upper, 2);
    }
    return true;
}

}  // namespace orv
