/*
 * Turns one named section of a text buffer into a list of timed steps. The entry point walks the
 * lines until one equals the heading, then hands each further line to a reader that picks a parser
 * by its first letter. The parsers append to the same section and return false at the first bad
 * number, which stops the walk and empties the list.
 */
#include "graphics/EffectDefinition.h"

#include <cstring>

#include "graphics/Composition.h"
#include "graphics/MotionHelpers.h"
#include "graphics/PictureNames.h"

namespace orv {
namespace {

std::string_view trimmed(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r')) field.remove_suffix(1);
    return field;
}

struct SectionReader {
    EffectSection& section;
    int lineNumber = 0;

    bool number(std::string_view field, int32_t& value) {
        // The message quotes the field without its outer blanks and is written only on failure, so
        // callers just pass the false upwards.
        if (strictDecimal(field, value)) return true;
        section.fault = "line " + std::to_string(lineNumber) + ": '" + std::string(trimmed(field)) + "' is not a number";
        return false;
    }
    void add(EffectStepKind kind, int32_t first, int32_t second, int32_t duration) {
        // Steps past the limit are dropped silently, but their fields are still parsed, so a bad
        // number there still fails the section.
        if (section.steps.size() < MaxEffectSteps) section.steps.push_back({kind, first, second, waitMs(duration)});
    }

    // F-code, duration, F-code, duration…: "F" restores, "Frgb" flashes, "Frgbl" tints.
    bool flashes(const std::vector<std::string_view>& fields) {
        // Field 0 is itself the first code, so pairs start at 0 and at most 100 are read. An empty
        // field or another letter in a code's place ends the line without a fault.
        for (size_t i = 0; i < fields.size() && i < 200; i += 2) {
            const std::string_view code = trimmed(fields[i]);
            if (code.empty() || code[0] != 'F') break;
            int32_t duration = 0;
            if (!number(i + 1 < fields.size() ? fields[i + 1] : std::string_view(), duration)) return false;
            auto level = [&](size_t at) { return levelDigit(code[at]); };
            switch (code.size()) {
            case 1: add(EffectStepKind::Restore, 0, 0, duration); break;
            case 4: add(EffectStepKind::Flash, level(1) | level(2) << 8 | level(3) << 16, 0, duration); break;
            case 5: add(EffectStepKind::Tint, level(1) | level(2) << 8 | level(3) << 16, level(4), duration); break;
            // A code of any other length still takes up its duration, so later steps keep their
            // timing.
            default: add(EffectStepKind::Wait, 0, 0, duration); break;
            }
        }
        return true;
    }
    // N, duration, duration…: inversion and restore by turns.
    bool inversions(const std::vector<std::string_view>& fields) {
        for (size_t i = 1; i < fields.size() && i <= 99; ++i) {
            if (trimmed(fields[i]).empty()) break;
            int32_t duration = 0;
            if (!number(fields[i], duration)) return false;
            // Odd fields invert and even ones restore: "N,100,50" gives an inversion of 100 ms,
            // then a restore of 50 ms.
            add(i % 2 == 1 ? EffectStepKind::Inversion : EffectStepKind::Restore, 0, 0, duration);
        }
        return true;
    }
    // S, duration, dx, dy, dx, dy…: one window move a pair.
    bool windowMoves(const std::vector<std::string_view>& fields) {
        if (fields.size() < 2) return true;
        int32_t duration = 0;
        if (!number(fields[1], duration)) return false;
        // A dx left without its dy at the end is ignored. "S,50,4,0,-4,0" gives moves (4, 0) and
        // (-4, 0), 50 ms each.
        for (size_t i = 2; i + 1 < fields.size() && i < 2 + 2 * 99; i += 2) {
            if (trimmed(fields[i]).empty()) break;
            int32_t dx = 0, dy = 0;
            if (!number(fields[i], dx) || !number(fields[i + 1], dy)) return false;
            add(EffectStepKind::WindowMove, dx, dy, duration);
        }
        return true;
    }
    bool line(std::string_view text) {
        // Fields split at every comma, as character lists are.
        const std::vector<std::string_view> fields = characterListFields(text);
        // The text must not be empty; the caller skips blank lines before coming here.
        switch (text[0]) {
        case 'F': return flashes(fields);
        case 'N': return inversions(fields);
        case 'S': return windowMoves(fields);
        default: return true;
        }
    }
};

}  // namespace

EffectSection readEffectSection(const uint8_t* text, size_t size, std::string_view name) {
    EffectSection section;
    SectionReader reader{section};
    const std::string heading = ":" + upperSjis(name);
    bool inside = false;
    for (size_t at = 0; at < size;) {
        const void* zero = std::memchr(text + at, 0, size - at);
        const size_t end = zero ? size_t(static_cast<const uint8_t*>(zero) - text) : size;
        std::string line = upperSjis(std::string_view(reinterpret_cast<const char*>(text + at), end - at));
        at = end + 1;
        // Blank lines and lines before the section count too, so a fault gives the line's position
        // in the whole buffer, from 1.
        ++reader.lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        if (!inside) {
            inside = section.found = line == heading;
            continue;
        }
        // The next heading ends the section, so a later section of the same name is never read.
        if (line[0] == ':') break;
        if (!reader.line(line)) {
            section.steps.clear();
            return section;
        }
    }
    return section;
}

}  // namespace orv
