// The effect definition "effect": named sections of flash, tint, inversion and window
// lines, read into a table of timed steps before anything plays, so that a bad number
// anywhere in a section plays nothing at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class EffectStepKind { Wait, WindowMove, Restore, Flash, Tint, Inversion };

struct EffectStep {
    EffectStepKind kind = EffectStepKind::Wait;
    int32_t first = 0;    // dx, or the colour (red in the low byte)
    int32_t second = 0;   // dy, or the tint level
    uint32_t durationMs = 0;  // negative durations are read as 0
};

constexpr size_t MaxEffectSteps = 200;

struct EffectSection {
    bool found = false;             // the definition has a section of that name
    std::vector<EffectStep> steps;  // at most MaxEffectSteps
    std::string fault;              // set when a field is not a decimal number
};

// Reads section `name` of a definition held as lines ended by 0 bytes (the auxiliary
// script buffer). Names and lines compare upper-cased. A field that is not a decimal
// number makes the section unplayable: no steps, `fault` says which line.
EffectSection readEffectSection(const uint8_t* text, size_t size, std::string_view name);

}  // namespace orv
