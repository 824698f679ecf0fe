// The route explorer against its targets: the demo explored whole on four cores (under
// 10 s), and a game of 20 two-way choices in a row whose options meet again, about a
// million paths but only 20 decision states, explored thanks to the state hash (under 30 s).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools/RouteExplorer.h"
#include "tools/RouteReport.h"
#include "tools/ScriptEncoding.h"
#include "tools/ToolGame.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A game directory holding one script, "main", removed with the object.
struct ChoiceChain {
    fs::path dir = fs::temp_directory_path() / ("orvante-explore-bench-" + std::to_string(::getpid()));
    explicit ChoiceChain(int choices) {
        std::string script;
        for (int i = 1; i <= choices; ++i)
            script += "Choice " + std::to_string(i) + ".\\\n*select\n{left\n{right\n}\n";
        script += "The end.\\\n";
        fs::create_directories(dir);
        tool::writeArchive((dir / "qv_data.kvt").string(), IndexLayout::ShortName, 16,
                           {{"main", tool::encodeScriptText(script, "main")}});
    }
    ~ChoiceChain() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

void explore(benchmark::State& state, const std::string& gameDir) {
    tool::ExploreOptions options;
    options.gameDir = gameDir;
    options.jobs = 4;
    uint64_t paths = 0;
    for (auto _ : state) {
        tool::ExploreResult result = tool::exploreGame(options);
        tool::RouteSummary summary = tool::summarise(result);
        paths = 0;
        for (const tool::Finding& ending : summary.endings) paths += ending.paths;
        state.counters["decisions"] = static_cast<double>(result.decisions.size());
    }
    state.counters["paths"] = static_cast<double>(paths);
}

void BM_exploreDemo(benchmark::State& state) { explore(state, ORVANTE_DEMO_DIR); }

void BM_exploreTwentyChoicesThatMeetAgain(benchmark::State& state) {
    ChoiceChain game(20);
    explore(state, game.dir.string());
}

BENCHMARK(BM_exploreDemo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_exploreTwentyChoicesThatMeetAgain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
