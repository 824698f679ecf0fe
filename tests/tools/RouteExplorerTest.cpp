#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "support/TestGame.h"
#include "tools/RouteReport.h"

namespace orv::test {
namespace {

using tool::ExploreResult;
using tool::Finding;
using tool::RouteSummary;

// Two choices in a row, the second one able to come back to itself; a click map whose
// first hotspot is switched off; one way into a loop that never waits, one to the end.
const Scripts TinyGame{
    {"main",
     "*select\n{go on\n*go fine\n{get lost\n*go nowhere\n}\n"
     ":fine\n:top\n*select\n{again\n*go top\n{to the map\n*go room\n}\n"
     ":room\n*clickmap ROOM\n{(F001=1)\n*go fine\n{\n*go spin\n{\n*go last\n}\n"
     ":spin\n*go spin\n"
     ":last\nThe end.\\\n"},
    {"map", ":ROOM\n3\ndoor,10,10,100,100\nwindow,200,10,300,100\nstairs,400,10,500,100\n"}};

std::vector<std::string> captionsOf(const tool::Route& route) {
    std::vector<std::string> captions;
    for (const tool::RouteStep& step : route) captions.push_back(step.option);
    return captions;
}

const Finding* findingWith(const std::vector<Finding>& findings, const std::string& text) {
    for (const Finding& finding : findings)
        if (finding.name.find(text) != std::string::npos) return &finding;
    return nullptr;
}

ExploreResult explore(const TestGame& game, int jobs) {
    tool::ExploreOptions options;
    options.gameDir = game.dir;
    options.jobs = jobs;
    return tool::exploreGame(options);
}

const tool::DecisionNode* decisionOfKind(const ExploreResult& result, const std::string& kind, uint64_t* id = nullptr) {
    for (const auto& [hash, node] : result.decisions)
        if (node.kind == kind && (kind != "choice" || node.line == 9)) {
            if (id) *id = hash;
            return &node;
        }
    return nullptr;
}

TEST(RouteExplorer, FindsTheErrorTheLoopTheDisabledHotspotAndTheDeadEnd) {
    TestGame game(TinyGame);
    for (int jobs : {1, 3}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        const ExploreResult result = explore(game, jobs);
        const RouteSummary summary = tool::summarise(result);

        // The missing label, and the loop the stepper gives up on.
        ASSERT_EQ(summary.errors.size(), 2u);
        const Finding* missing = findingWith(summary.errors, "nowhere");
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(captionsOf(missing->shortest), std::vector<std::string>{"get lost"});
        const Finding* endless = findingWith(summary.errors, "without waiting");
        ASSERT_NE(endless, nullptr);
        EXPECT_EQ(captionsOf(endless->shortest), (std::vector<std::string>{"go on", "to the map", "window"}));

        // Both first options meet at the second choice, and "again" comes back to it: it is
        // played once, its loop one edge onto itself.
        uint64_t top = 0;
        ASSERT_NE(decisionOfKind(result, "choice", &top), nullptr);
        EXPECT_EQ(std::count_if(result.edges.begin(), result.edges.end(),
                                [&](const tool::RouteEdge& edge) { return edge.from == top; }),
                  2);
        EXPECT_TRUE(std::any_of(result.edges.begin(), result.edges.end(), [&](const tool::RouteEdge& edge) {
            return edge.from == top && edge.caption == "again" && edge.to.decision == top;
        }));
        EXPECT_EQ(result.decisions.size(), 3u);

        const tool::DecisionNode* map = decisionOfKind(result, "click map");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->options, (std::vector<std::string>{"window", "stairs"}));

        ASSERT_EQ(summary.deadEnds.size(), 1u);
        EXPECT_NE(summary.deadEnds[0].name.find("MAIN:25"), std::string::npos) << summary.deadEnds[0].name;
        EXPECT_EQ(captionsOf(summary.deadEnds[0].shortest), (std::vector<std::string>{"go on", "to the map", "window"}));

        ASSERT_EQ(summary.endings.size(), 1u);
        const Finding& end = summary.endings[0];
        EXPECT_EQ(result.endings.at(end.name).kind, "end of the story");
        EXPECT_EQ(end.paths, 2u) << "one path through each first option; the loop counts once";
        EXPECT_EQ(captionsOf(end.shortest), (std::vector<std::string>{"go on", "to the map", "stairs"}));
    }
}

TEST(RouteExplorer, StrictExitsOneAndWritesTheJsonAndTheMap) {
    TestGame game(TinyGame);
    const std::string json = game.root.path + "/routes.json", dot = game.root.path + "/routes.dot";
    std::string output;
    const int status = runProgram({ORVANTE_TOOL_BIN, "explore", "--game", game.dir, "--config-dir", game.configDir,
                                   "--jobs", "2", "--json", json, "--dot", dot, "--strict"},
                                  &output);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("Dead ends: 1"), std::string::npos) << output;
    const nlohmann::json report = nlohmann::json::parse(std::ifstream(json));
    EXPECT_EQ(report["errors"].size(), 2u);
    EXPECT_EQ(report["deadEnds"].size(), 1u);
    EXPECT_EQ(report["endings"][0]["kind"], "end of the story");
    std::stringstream map;
    map << std::ifstream(dot).rdbuf();
    EXPECT_EQ(map.str().rfind("digraph routes {", 0), 0u);
    EXPECT_NE(map.str().find("label=\"stairs\""), std::string::npos);
}

TEST(RouteExplorer, StartsFromAScriptAndLabel) {
    TestGame game(TinyGame);
    tool::ExploreOptions options;
    options.gameDir = game.dir;
    options.fromScript = "main";
    options.fromLabel = "room";
    const ExploreResult result = tool::exploreGame(options);
    const RouteSummary summary = tool::summarise(result);
    EXPECT_EQ(findingWith(summary.errors, "nowhere"), nullptr) << "the first choice is behind the start";
    ASSERT_EQ(summary.endings.size(), 1u);
    EXPECT_EQ(captionsOf(summary.endings[0].shortest), (std::vector<std::string>{"stairs"}));
}

// Too many combinations to take each: a sample that picks every option once.
TEST(RouteExplorer, SamplesTheTrainingScreen) {
    TestGame game(Scripts{{"main", "*training\nThe week is planned.\\\n"}});
    const ExploreResult result = explore(game, 2);
    const RouteSummary summary = tool::summarise(result);
    const tool::DecisionNode* training = decisionOfKind(result, "training");
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->options.size(), 13u);
    ASSERT_EQ(summary.endings.size(), 1u);
    const std::set<std::string>& states = result.endings.at(summary.endings[0].name).states;
    EXPECT_EQ(states.size(), 13u) << "each sample ends with its own picks in V800..V804";
    auto statesWith = [&](const std::string& picks) {
        return std::count_if(states.begin(), states.end(),
                             [&](const std::string& state) { return state.find(picks) != std::string::npos; });
    };
    EXPECT_EQ(statesWith("V800=2 V801=2 V802=2 V803=2 V804=2"), 1) << ::testing::PrintToString(states);
    EXPECT_EQ(statesWith("V151=100 V803=1 V901"), 1) << "the fourth character's second row alone";
}

// A viewer scene and a recollection scene that one path unlocks, and one of each that no
// path does; the recollection's replay goes through a script of its own with an error.
const Scripts ViewerGame{
    {"main", "*select\n{open the gate\n!E101=1\n*chain gate\n{stay home\n*chain home\n}\n"},
    {"gate", "At the gate.\\\n*vend\nThe gate closes.\\\n"},
    {"home", "At home.\\\n"},
    {"view", ":VIEW_0\n{\n}\n:VIEW_1\n{\nTYPE:1\nSET:1\nTHM_SIZE:100,100\nEXIT:600,500,700,580\n"
             "1:10,10\n2:200,10\n}\n{\n1:101,gate,the gate\n2:102,tower,the tower\n}\n"}};

TEST(RouteExplorer, ReplaysWhatThePathsUnlockedAndListsWhatTheyNeverDid) {
    Scripts scripts = ViewerGame;
    scripts["k_gate"] = "*go lost\n*chain gate\n";
    scripts["sys_flashbak"] = ":SETTING\nA\n:A\n*Story\nthe gate,gate\nthe tower,tower\n:END\n";
    TestGame game(scripts);
    const ExploreResult result = explore(game, 2);
    const RouteSummary summary = tool::summarise(result);

    EXPECT_EQ(result.neverUnlocked.at("viewer scenes"), std::vector<std::string>{"VIEW_1: THE TOWER (TOWER)"});
    EXPECT_EQ(result.neverUnlocked.at("recollection scenes"), std::vector<std::string>{"THE TOWER (TOWER)"});
    EXPECT_TRUE(result.neverUnlocked.at("viewer pictures").empty());

    // The viewer's replay comes back to its page; the recollection's plays "k_gate".
    std::vector<std::vector<std::string>> ways;
    for (const tool::ExtrasVisit& visit : result.extras) {
        ways.push_back(visit.way);
        EXPECT_EQ(visit.deadEnd, "") << ::testing::PrintToString(visit.way);
    }
    EXPECT_EQ(ways, (std::vector<std::vector<std::string>>{
                        {"おまけ", "VIEW_1"}, {"おまけ", "VIEW_1", "THE GATE"}, {"回想"}, {"回想", "THE GATE"}}));
    // The fixture ships no pictures: the screen's own are missing where it opens.
    ASSERT_EQ(summary.errors.size(), 3u);
    for (const Finding& error : summary.errors) {
        const bool lost = error.name.find("K_GATE:1: missing label 'lost'") != std::string::npos;
        EXPECT_TRUE(lost || error.name.find("missing picture 'ss_kaiso") != std::string::npos) << error.name;
        const std::vector<std::string> way = lost ? std::vector<std::string>{"回想", "THE GATE"} : std::vector<std::string>{"回想"};
        EXPECT_EQ(captionsOf(error.shortest), way) << error.name;
    }
    EXPECT_TRUE(summary.deadEnds.empty());
    EXPECT_TRUE(result.unreachedScripts.empty()) << ::testing::PrintToString(result.unreachedScripts);
    EXPECT_EQ(summary.endings.size(), 2u) << "the replays end no story";

    const std::string json = game.root.path + "/routes.json";
    std::string output;
    EXPECT_EQ(runProgram({ORVANTE_TOOL_BIN, "explore", "--game", game.dir, "--config-dir", game.configDir, "--jobs",
                          "1", "--json", json, "--strict"},
                         &output),
              1);
    EXPECT_NE(output.find("Recollection scenes no path unlocks: 1\n  THE TOWER (TOWER)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("reached by: 回想 → THE GATE"), std::string::npos) << output;
    const nlohmann::json report = nlohmann::json::parse(std::ifstream(json));
    EXPECT_EQ(report["neverUnlocked"]["viewer scenes"][0], "VIEW_1: THE TOWER (TOWER)");

    // An unlock no path gives is a finding, not an error.
    TestGame clean(ViewerGame);
    EXPECT_EQ(runProgram({ORVANTE_TOOL_BIN, "explore", "--game", clean.dir, "--config-dir", clean.configDir, "--strict"},
                         &output),
              0)
        << output;
    EXPECT_NE(output.find("Viewer scenes no path unlocks: 1\n"), std::string::npos) << output;
}

// Two ways to one card battle, in the same state but for the generator: the long one
// turns thirty pages, each pass of which draws from it. The battle is explored once, by
// whichever way comes first: with one job the first option, with more often the short
// way, taken by another worker while the first turns the pages. Its outcomes, and the
// hit points left at each ending, may depend on neither.
std::string battleGameMain(bool longWayFirst) {
    std::string pages;
    for (int page = 0; page < 30; ++page) pages += "A page.\\\n";
    const std::string longWay = "{the long way\n" + pages, shortWay = "{the short way\n";
    return pages + "*select\n" + (longWayFirst ? longWay + shortWay : shortWay + longWay) + "}\n" +
           "!V100=60;V101=60;V102=200;V103=200;V104=40\n"
           "!V600=60;V615=60;V602=2;V605=1;V614=1;V620=2100;V621=20\n"
           "*battle\n*if (S093=1) won\n:lost\nLost.\\\n*go end\n:won\nWon.\\\n:end\n";
}

TEST(RouteExplorer, PlaysTheBattleTheSameWayWhateverTheOrderOrTheJobs) {
    std::vector<std::set<std::string>> statesAtEndings;
    std::set<std::string> reportsOfTheLongWayFirst;
    for (const auto& [longWayFirst, jobs] : {std::pair{true, 1}, {true, 4}, {false, 1}, {true, 1}}) {
        TestGame game(Scripts{{"main", battleGameMain(longWayFirst)}});
        const ExploreResult result = explore(game, jobs);
        const RouteSummary summary = tool::summarise(result);
        ASSERT_NE(decisionOfKind(result, "battle"), nullptr);
        EXPECT_EQ(std::count_if(result.edges.begin(), result.edges.end(),
                                [](const tool::RouteEdge& edge) { return edge.caption == "the battle won"; }),
                  1)
            << "both ways meet at the battle";
        std::vector<std::string> labels;
        std::set<std::string> states;
        for (const Finding& ending : summary.endings) {
            const tool::EndingInfo& info = result.endings.at(ending.name);
            labels.push_back(info.labels.at(0));
            for (const std::string& state : info.states) states.insert(info.labels.at(0) + ": " + state);
        }
        EXPECT_EQ(labels, (std::vector<std::string>{"lost", "won"})) << ::testing::PrintToString(labels);
        statesAtEndings.push_back(states);
        if (longWayFirst) reportsOfTheLongWayFirst.insert(tool::reportJson(result, summary).dump(1));
    }
    EXPECT_EQ(reportsOfTheLongWayFirst.size(), 1u) << "one report whatever the jobs";
    for (size_t run = 1; run < statesAtEndings.size(); ++run)
        EXPECT_EQ(statesAtEndings[run], statesAtEndings[0]) << "run " << run;
}

// Every branch of the demo: its three endings and the title's exit, nothing broken, and
// every picture and sound it ships shown or heard on some path.
TEST(RouteExplorer, PlaysTheWholeDemo) {
    tool::ExploreOptions options;
    options.gameDir = ORVANTE_DEMO_GAME;
    options.jobs = 4;
    const ExploreResult result = tool::exploreGame(options);
    const RouteSummary summary = tool::summarise(result);
    EXPECT_FALSE(result.truncated);
    std::vector<std::string> titleReturns, exits;
    for (const Finding& ending : summary.endings) {
        const tool::EndingInfo& info = result.endings.at(ending.name);
        if (info.kind == "return to the title") titleReturns.push_back(ending.name);
        if (info.kind == "exitgame") exits.push_back(ending.name);
        EXPECT_GT(ending.paths, 0u) << ending.name;
    }
    EXPECT_EQ(titleReturns.size(), 3u) << ::testing::PrintToString(titleReturns);
    EXPECT_EQ(exits.size(), 1u);
    EXPECT_EQ(summary.endings.size(), 4u);
    for (const Finding& error : summary.errors) ADD_FAILURE() << "script error: " << error.name;
    for (const Finding& deadEnd : summary.deadEnds) ADD_FAILURE() << "dead end: " << deadEnd.name;
    // Nothing is left that no path reaches, now that the extras are visited too.
    for (const auto& [kind, names] : result.unused)
        EXPECT_TRUE(names.empty()) << "unused " << kind << ": " << ::testing::PrintToString(names);
    EXPECT_TRUE(result.unreachedScripts.empty()) << ::testing::PrintToString(result.unreachedScripts);
    EXPECT_TRUE(result.unreachedLabels.empty()) << ::testing::PrintToString(result.unreachedLabels);
    for (const auto& [kind, names] : result.neverUnlocked)
        EXPECT_TRUE(names.empty()) << kind << " no path unlocks: " << ::testing::PrintToString(names);
}

}  // namespace
}  // namespace orv::test
