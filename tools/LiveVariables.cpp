/*
 * Works out which story variables can still be read from the engine's present position, so that
 * states differing only in the others can be made equal. The constructor reads all scripts once
 * and keeps, for each, the variables it names and the scripts it leads to. at() follows those
 * links from the loaded script, the call stack and the definition scripts, and joins what they
 * read into a mask. maskedVariables then clears in a copy whatever the mask leaves out.
 */
#include "tools/LiveVariables.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "archive/ArchiveSet.h"
#include "engine/Engine.h"
#include "platform/TextCodec.h"

namespace orv::tool {
namespace {

// The definitions the engine reads by itself (click maps, selection trees, effects, the
// viewer and so on) may hold conditions on any story flag: they count everywhere.
const char* const DefinitionScripts[] = {"MAP", "SELTREE", "EFFECT", "SROLL", "VIEW", "SYS_FLASHBAK", "ENDROLL"};

bool wordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Every F, T, E or V name in the text counts as read: a name written and never read is
// rare, and counting it too only keeps paths apart that could have met.
void collectReads(const std::string& line, std::set<std::string>& reads) {
    for (size_t i = 0; i < line.size(); ++i) {
        const char bank = line[i];
        // The letter must begin a word: "F12" counts, "AF12" does not.
        if ((bank != 'F' && bank != 'T' && bank != 'E' && bank != 'V') || (i > 0 && wordCharacter(line[i - 1]))) continue;
        size_t end = i + 1;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        // One to five digits are accepted, which also keeps stoi within range.
        if (end == i + 1 || end - i - 1 > 5) continue;
        // Going through a number drops leading zeros, so "F007" and "F7" are the same entry.
        reads.insert(bank + std::to_string(std::stoi(line.substr(i + 1, end - i - 1))));
    }
}

// The script name of a `chain`, `call` or `roll` line, upper-case; empty for none.
std::string targetOf(const std::string& line, bool& dynamic) {
    // `dynamic` is only ever set, not cleared, so one computed name marks the whole script.
    for (const char* command : {"*chain ", "*call ", "*roll "}) {
        const size_t length = std::char_traits<char>::length(command);
        if (line.compare(0, length, command) != 0) continue;
        std::string name = line.substr(length);
        name = name.substr(0, name.find_first_of(":, \t"));
        if (!name.empty() && name[0] == '$') dynamic = true;
        return upperAscii(name);
    }
    return {};
}

}  // namespace

LiveVariables::LiveVariables(const ArchiveSet& archives, const std::set<std::string>& endScripts)
    : endScripts_(endScripts) {
    for (const ArchiveIndex* archive : {&archives.data2, &archives.data})
        for (int i = 0; i < archive->count(); ++i) {
            const std::string name = upperAscii(archive->entry(i).name);
            if (scripts_.count(name)) continue;
            auto bytes = readEntry({archive, i});
            if (!bytes) continue;
            ScriptFacts& facts = scripts_[name];
            std::string text(bytes->size(), 0);
            // Undoes the bytewise negation the scripts are stored with; 0 bytes stay as line ends.
            std::transform(bytes->begin(), bytes->end(), text.begin(), [](uint8_t b) { return char(uint8_t(-b)); });
            for (size_t start = 0; start < text.size();) {
                const size_t end = std::min(text.find('\0', start), text.size());
                std::string line = text.substr(start, end - start);
                start = end + 1;
                if (!line.empty() && line[0] == ';') continue;
                // A command after a condition: `*if (...) *chain x`.
                size_t command = line.find(") *");
                // In "*if (F12) *chain ROOM2" the match is at 8, and two further on is the '*', so
                // the target is "ROOM2".
                const std::string target =
                    targetOf(command != std::string::npos ? line.substr(command + 2) : line, facts.dynamicTarget);
                if (!target.empty()) facts.targets.insert(target);
                collectReads(line, facts.reads);
            }
        }
}

// Gives no mask as soon as a reachable script has a computed target, since what runs next could
// then read any variable.
std::optional<VariableMask> LiveVariables::at(const Engine& e) const {
    std::vector<std::string> pending{upperAscii(e.script.LoadedScriptName)};
    for (int i = 0; i < e.script.CallDepth && i < CallStackSize; ++i)
        pending.push_back(upperAscii(e.script.CallStack[size_t(i)].name));
    for (const char* definitions : DefinitionScripts) pending.emplace_back(definitions);
    std::set<std::string> visited;
    VariableMask mask;
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        // Scripts may lead back to each other; visiting each name once ends the walk.
        if (!visited.insert(name).second) continue;
        const auto found = scripts_.find(name);
        if (found == scripts_.end()) continue;
        const ScriptFacts& facts = found->second;
        if (facts.dynamicTarget) return std::nullopt;
        for (const std::string& read : facts.reads) {
            const int n = std::stoi(read.substr(1));
            switch (read[0]) {
            case 'F': mask.read.F.set(n, true); break;
            case 'T': mask.read.T.set(n, true); break;
            case 'E': mask.read.E.set(n, true); break;
            default:
                if (n < int(mask.read.V.size())) mask.read.V[size_t(n)] = 1;
            }
        }
        // End scripts are not followed as targets, but one that is loaded or on the call stack is
        // still read.
        for (const std::string& target : facts.targets)
            if (!endScripts_.count(target)) pending.push_back(target);
    }
    return mask;
}

// `v` itself is left unchanged. F, T and E are masked bit by bit; a V not marked as read becomes
// 0.
Variables maskedVariables(const Variables& v, const VariableMask& mask) {
    Variables masked = v;
    for (size_t i = 0; i < masked.F.bytes.size(); ++i) masked.F.bytes[i] &= mask.read.F.bytes[i];
    for (size_t i = 0; i < masked.T.bytes.size(); ++i) masked.T.bytes[i] &= mask.read.T.bytes[i];
    for (size_t i = 0; i < masked.E.bytes.size(); ++i) masked.E.bytes[i] &= mask.read.E.bytes[i];
    for (size_t i = 0; i < masked.V.size(); ++i)
        if (!mask.read.V[i]) masked.V[i] = 0;
    return masked;
}

}  // namespace orv::tool
