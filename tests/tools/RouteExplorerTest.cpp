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

// Two ways to one card battle: the long one turns thirty pages, so the generator stands
// elsewhere when the battle deals. With one job the long way comes first; with more, the
// short one, taken by another worker while the first turns the pages (the pages before
// the choice give the workers time to start). The battle's outcomes, and the hit points
// left at each ending, may not change with that.
std::string battleGameMain() {
    std::string pages;
    for (int page = 0; page < 30; ++page) pages += "A page.\\\n";
    return pages + "*select\n{the long way\n" + pages + "{the short way\n}\n" +
           "!V100=60;V101=60;V102=200;V103=200;V104=40\n"
           "!V600=60;V615=60;V602=2;V605=1;V614=1;V620=2100;V621=20\n"
           "*battle\n*if (S093=1) won\n:lost\nLost.\\\n*go end\n:won\nWon.\\\n:end\n";
}

TEST(RouteExplorer, PlaysTheBattleTheSameWayWhateverTheJobs) {
    TestGame game(Scripts{{"main", battleGameMain()}});
    std::vector<std::string> reports;
    for (int jobs : {1, 4, 1}) {
        const ExploreResult result = explore(game, jobs);
        const RouteSummary summary = tool::summarise(result);
        reports.push_back(tool::reportJson(result, summary).dump(1));
        const tool::DecisionNode* battle = decisionOfKind(result, "battle");
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(std::count_if(result.edges.begin(), result.edges.end(),
                                [](const tool::RouteEdge& edge) { return edge.caption == "the battle won"; }),
                  1)
            << "both ways meet at the battle";
        std::vector<std::string> endings;
        for (const Finding& ending : summary.endings) endings.push_back(result.endings.at(ending.name).labels.at(0));
        EXPECT_EQ(endings, (std::vector<std::string>{"lost", "won"})) << ::testing::PrintToString(endings);
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(reports[0], reports[2]);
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
    // The explorer looks into the viewer and the recollection screen and leaves them: what
    // only their inner pages and replays show is not yet reached.
    const std::set<std::string> notYetReached{"SSD01", "SSD81", "VW_MU", "VW_MU_L", "VW_SC", "VW_SC_L",
                                              "V0002X", "V0022X", "K_CAPE", "K_NIGHT", "K_ROOM", "K_TALES"};
    // No fighter of the demo's battle can show these: the night gives the first heroine
    // her fifth skill set, so the other sets' skills (the strike of effects_07, the
    // all-round guard's SE17, her lines 3, 4, 5 and 8) never fire; and the storm is the
    // first opponent, whose strike at one heroine is effects_13, not the third and fourth
    // opponents' effects_14.
    auto noFighterShows = [](const std::string& name) {
        static const std::set<std::string> names{"SE17", "BATTLE_00_MIN003", "BATTLE_00_MIN004", "BATTLE_00_MIN005",
                                                 "BATTLE_00_MIN008"};
        return names.count(name) > 0 || name.rfind("EFFECTS_07_", 0) == 0 || name.rfind("EFFECTS_14_", 0) == 0;
    };
    for (const auto& [kind, names] : result.unused)
        for (const std::string& name : names)
            EXPECT_TRUE(notYetReached.count(name) || noFighterShows(name)) << "unused " << kind << ": " << name;
    for (const std::string& script : result.unreachedScripts)
        EXPECT_TRUE(notYetReached.count(script)) << "unreached script " << script;
    EXPECT_TRUE(result.unreachedLabels.empty()) << ::testing::PrintToString(result.unreachedLabels);
}

}  // namespace
}  // namespace orv::test
