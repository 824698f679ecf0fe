// Feeds arbitrary bytes to the effect definition reader. The input's line ends become
// the 0 bytes the stored definition has, and a heading for the effect asked for is put
// in front, so that the section's lines are always read rather than skipped.
#include <algorithm>
#include <cstdint>
#include <string>

#include "graphics/EffectDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(":BOLT\n");
    text.append(reinterpret_cast<const char*>(data), std::min<size_t>(size, 1 << 16));
    std::replace(text.begin(), text.end(), '\n', '\0');
    orv::EffectSection section = orv::readEffectSection(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "bolt");
    if (!section.found || section.steps.size() > orv::MaxEffectSteps) __builtin_trap();
    // And a name the input may or may not define.
    orv::readEffectSection(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "rain");
    return 0;
}
