// `explore`: plays every branch of a game by itself and reports where they lead.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "tools/RouteReport.h"
#include "tools/ParallelWork.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv::tool {
namespace {

// Filled by the command-line parser and read once by runExplore. An empty string or a zero means
// the option was not given, and runExplore then picks the default.
struct ExploreArguments {
    GameOptions game;
    std::string from;
    uint64_t maxPaths = 0;
    int jobs = 0;
    std::string jsonFile, dotFile, svgFile;
    bool strict = false;
};

void writeText(const std::string& path, const std::string& text) {
    if (!writeFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()))) throw ToolError(path + ": cannot be written");
}

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Graphviz draws the map; without it the DOT file is still there to draw elsewhere.
void renderSvg(const std::string& dotFile, const std::string& svgFile) {
    const std::string command = "dot -Tsvg -o " + shellQuoted(svgFile) + " " + shellQuoted(dotFile) + " 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0)
        throw ToolError(svgFile + ": Graphviz's dot could not draw the route map (is the graphviz package installed?)");
}

void runExplore(const ExploreArguments& a) {
    ExploreOptions options;
    const std::string configDir = a.game.configDir.empty() ? SettingsStore::defaultConfigDir() : a.game.configDir;
    // "NULL" stands for a setting that is not there. It is passed on as it is, and GameCopy::fill
    // then uses the copied game folder instead.
    options.cdDir = SettingsStore(configDir).readText("Software\\VORNHALDE", "KORDAVEN", "CDDir", "NULL");
    options.gameDir = absolutePath(a.game.gameDir);
    if (!a.from.empty()) {
        // Splits at the first colon: "START:LOOP" gives script START and label LOOP. Without a
        // colon the whole text is the script and the label keeps its default.
        const size_t colon = a.from.find(':');
        options.fromScript = a.from.substr(0, colon);
        if (colon != std::string::npos) options.fromLabel = a.from.substr(colon + 1);
    }
    options.maxPaths = a.maxPaths;
    options.jobs = a.jobs > 0 ? a.jobs : static_cast<int>(usableCores());
    options.progress = ::isatty(STDERR_FILENO) != 0;
    // The explorer plays in a directory of its own; the output paths mean what they
    // meant on the command line.
    const std::string jsonFile = absolutePath(a.jsonFile), svgFile = absolutePath(a.svgFile);
    std::string dotFile = absolutePath(a.dotFile);

    const ExploreResult result = exploreGame(options);
    const RouteSummary summary = summarise(result);
    std::cout << reportText(result, summary);
    // Text that is not valid UTF-8 gets replacement characters; the library's default handler
    // would throw and lose the report.
    if (!jsonFile.empty())
        writeText(jsonFile, reportJson(result, summary).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    // An SVG alone still needs a DOT file as input, so map.svg goes through map.svg.dot. The test
    // below asks a.dotFile, not dotFile, since only a file the user did not name may be removed.
    // When drawing throws, the DOT file stays.
    if (!svgFile.empty() && dotFile.empty()) dotFile = svgFile + ".dot";
    if (!dotFile.empty()) writeText(dotFile, reportDot(result));
    if (!svgFile.empty()) {
        renderSvg(dotFile, svgFile);
        if (a.dotFile.empty()) std::remove(dotFile.c_str());
    }
    // Set last, so a strict run still writes every report before it fails.
    if (a.strict && (!summary.errors.empty() || !summary.deadEnds.empty())) exitStatus = 1;
}

// The parser fills the arguments after this function has returned, so they live in a shared
// pointer that the callback holds by value.
ToolCommand explore("explore", [](CLI::App& app) {
    auto* command = app.add_subcommand("explore", "play every branch of a game by itself and map its routes");
    auto a = std::make_shared<ExploreArguments>();
    a->game.addTo(*command);
    command->add_option("--from", a->from, "start at SCRIPT or SCRIPT:LABEL instead of the game's start");
    command->add_option("--max-paths", a->maxPaths, "stop queueing new paths after N (default: no limit)");
    command->add_option("--jobs", a->jobs, "paths played at once (default: the number of cores)");
    command->add_option("--json", a->jsonFile, "write the report as JSON to FILE");
    command->add_option("--dot", a->dotFile, "write the route map as Graphviz DOT to FILE");
    command->add_option("--svg", a->svgFile, "draw the route map as SVG to FILE (needs graphviz)");
    command->add_flag("--strict", a->strict, "exit 1 when a script error or a dead end can be reached");
    command->callback([a] { runExplore(*a); });
});

}  // namespace
}  // namespace orv::tool
