// `lint`: checks a game's scripts without playing them: every label that `go`, `if`,
// `chain` and `call` jump to, and every script that `chain` and `call` name, must exist.
#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <set>

#include "platform/TextCodec.h"
#include "script/Jumps.h"
#include "script/Script.h"
#include "tools/LintCommand.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv::tool {
namespace {

using ScriptBytes = std::vector<uint8_t>;

struct Linter {
    std::map<std::string, ScriptBytes> scripts;  // decoded, by upper-cased name
    std::vector<std::string> problems;

    bool hasLabel(const std::string& script, const std::string& label) const {
        auto found = scripts.find(upperAscii(script));
        if (found == scripts.end()) return false;
        return findLabel(found->second.data(), static_cast<int32_t>(found->second.size()), label) >= 0;
    }

    void report(const std::string& script, int line, const std::string& problem) {
        problems.push_back(sjisToUtf8(script) + ":" + std::to_string(line) + ": " + problem);
    }

    // A "name[:label]" target of chain or call; the label is looked for in the script that
    // was loaded, or in the current one when the load fails.
    void checkTarget(const std::string& script, int line, const std::string& argument, bool dynamicName) {
        size_t end = argument.find_first_of(" :");
        std::string name = argument.substr(0, end);
        std::string label = end != std::string::npos && argument[end] == ':' ? argument.substr(end + 1) : "";
        bool loaded = !dynamicName && scripts.count(upperAscii(name));
        if (!dynamicName && !loaded) report(script, line, "missing script '" + sjisToUtf8(name) + "'");
        if (label.empty() || dynamicName) return;
        if (!hasLabel(loaded ? name : script, label))
            report(script, line, "missing label '" + sjisToUtf8(label) + "' in '" + sjisToUtf8(loaded ? name : script) + "'");
    }

    void checkLabel(const std::string& script, int line, const std::string& label) {
        if (!hasLabel(script, label)) report(script, line, "missing label '" + sjisToUtf8(label) + "'");
    }

    void checkCommand(const std::string& script, int line, const std::string& text, int depth = 0) {
        if (text.size() < 2 || (text[0] != '*' && text[0] != '@') || depth > 2) return;
        int opcode = matchCommand(reinterpret_cast<const uint8_t*>(text.c_str()) + 1);
        auto argument = [&](size_t offset) { return offset < text.size() ? text.substr(offset) : std::string(); };
        switch (opcode) {
        case 3: checkLabel(script, line, argument(4)); break;
        case 8: checkTarget(script, line, argument(7), false); break;
        case 14: checkTarget(script, line, argument(6), text.size() > 6 && text[6] == '$'); break;
        case 12: {
            size_t close = text.find(')', 4);
            if (close == std::string::npos || close >= 200) {
                report(script, line, "condition without ')'");
                break;
            }
            size_t target = text.find_first_not_of(' ', close + 1);
            if (target == std::string::npos) break;
            if (text[target] == '*' || text[target] == '@') checkCommand(script, line, text.substr(target), depth + 1);
            else if (text[target] != '!') checkLabel(script, line, text.substr(target));
            break;
        }
        default: break;
        }
    }

    void lintScript(const std::string& name, const ScriptBytes& bytes) {
        int line = 1;
        size_t start = 0;
        for (size_t i = 0; i <= bytes.size(); ++i) {
            if (i < bytes.size() && bytes[i] != 0) continue;
            std::string text(bytes.begin() + start, bytes.begin() + i);
            checkCommand(name, line, text);
            ++line;
            start = i + 1;
        }
    }
};

}  // namespace

std::vector<std::string> lintGame(const ArchiveSet& archives) {
    Linter linter;
    for (const ArchiveIndex* archive : {&archives.data2, &archives.data}) {
        for (int i = 0; i < archive->count(); ++i) {
            const std::string& name = archive->entry(i).name;
            if (linter.scripts.count(name)) continue;  // the patch archive wins
            auto bytes = readEntry({archive, i});
            if (!bytes) continue;
            for (uint8_t& b : *bytes) b = static_cast<uint8_t>(-b);
            linter.scripts[name] = std::move(*bytes);
        }
    }
    for (const auto& [name, bytes] : linter.scripts) linter.lintScript(name, bytes);
    return linter.problems;
}

namespace {

ToolCommand lint("lint", [](CLI::App& app) {
    auto* command = app.add_subcommand("lint", "report missing labels and scripts");
    auto game = std::make_shared<GameOptions>();
    game->addTo(*command);
    command->callback([game] {
        ArchiveSet archives = openGame(*game);
        std::vector<std::string> problems = lintGame(archives);
        for (const std::string& problem : problems) std::cout << problem << '\n';
        if (!problems.empty()) exitStatus = 1;
    });
});

}  // namespace
}  // namespace orv::tool
