// Index of this file:
//   - reading the route map: shortest routes and path counts
//   - the text report
//   - JSON
//   - DOT
#include "tools/RouteReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace orv::tool {
namespace {

// --- Reading the route map ---------------------------------------------------------------

std::string decisionName(const DecisionNode& node) {
    return node.kind + " at " + node.script + ":" + std::to_string(node.line);
}

// The fewest choices from the start to every decision, breadth first over the map.
std::map<uint64_t, Route> shortestRoutes(const ExploreResult& result) {
    // The map holds pointers into result.edges, which stay valid because nothing here changes that
    // vector. Edges with the same origin keep the order they have in result.edges, so of two
    // equally long routes to a decision the earlier edge sets the one kept.
    std::multimap<uint64_t, const RouteEdge*> leaving;
    for (const RouteEdge& edge : result.edges) leaving.emplace(edge.from, &edge);
    // Seeding the start with an empty route also marks it as visited, so an edge that led back to
    // it would not queue it again.
    std::map<uint64_t, Route> routes{{StartNode, {}}};
    std::deque<uint64_t> queue{StartNode};
    while (!queue.empty()) {
        const uint64_t node = queue.front();
        queue.pop_front();
        auto [first, last] = leaving.equal_range(node);
        for (auto it = first; it != last; ++it) {
            const RouteEdge& edge = *it->second;
            // routes doubles as the visited set: the first arrival at a decision fixes its route,
            // and later edges to it are dropped. Loops in the story therefore end here too.
            // Endings and dead ends have no edges of their own to follow.
            if (edge.to.kind != Target::Decision || routes.count(edge.to.decision)) continue;
            // Copied, because each edge leaving this node extends the same route in its own way.
            Route route = routes[node];
            // An edge with a negative option stands for no choice and adds no step. Otherwise the
            // node must be in result.decisions, since at() throws when it is missing.
            if (edge.option >= 0) route.push_back({decisionName(result.decisions.at(node)), edge.caption});
            routes.emplace(edge.to.decision, std::move(route));
            queue.push_back(edge.to.decision);
        }
    }
    return routes;
}

// The choices up to and including this edge's own option. A start edge with option -1 adds
// nothing, so what it meets gets an empty route. An origin without a route counts as empty too,
// which is why summarise drops such edges before calling this.
Route routeThrough(const ExploreResult& result, const std::map<uint64_t, Route>& routes, const RouteEdge& edge) {
    auto at = routes.find(edge.from);
    Route route = at == routes.end() ? Route{} : at->second;
    if (edge.option >= 0) route.push_back({decisionName(result.decisions.at(edge.from)), edge.caption});
    return route;
}

// Records a finding under its name or shortens the route it already has. Only a strictly shorter
// route replaces the old one: if routes of 3, 2 and 2 steps arrive in turn, the second is kept.
// The path count stays 0 until summarise fills it in.
void keepShorter(std::map<std::string, Finding>& findings, const std::string& name, Route route) {
    auto [at, fresh] = findings.emplace(name, Finding{name, route, 0});
    if (!fresh && route.size() < at->second.shortest.size()) at->second.shortest = std::move(route);
}

// Tests against the maximum less b, because a + b itself would wrap around to a small number. Path
// counts double with every two-way decision in a row, so 64 of them already give 2^64, one more
// than the type holds; the count then stays at the maximum.
uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// Paths from a decision to each ending, counted once over the map: a path that comes
// back to a decision it is still on (a loop) is not counted again.
struct PathCounter {
    // Must hold all the edges before the first call of count, as results are remembered and never
    // worked out again.
    std::multimap<uint64_t, const RouteEdge*> leaving;
    // Finished decisions with their counts by ending name. count hands out references into this
    // map, and they survive the inserts of deeper calls because std::map does not move its
    // elements.
    std::map<uint64_t, std::map<std::string, uint64_t>> counted;
    // The decisions whose count is still running, from the first call down to the current one.
    std::set<uint64_t> onTheWay;

    // Adds up, depth first, what each option leads to. If A has one option to ending X and one to
    // B, and both options of B end in X, then B counts 2 for X and A counts 1 + 2 = 3. Each
    // decision is worked out once, however many edges lead to it.
    const std::map<std::string, uint64_t>& count(uint64_t node) {
        if (auto done = counted.find(node); done != counted.end()) return done->second;
        onTheWay.insert(node);
        std::map<std::string, uint64_t> paths;
        auto [first, last] = leaving.equal_range(node);
        for (auto it = first; it != last; ++it) {
            const RouteEdge& edge = *it->second;
            // An ending passed on the way is reached by this choice whatever follows, so it adds
            // one here and is not multiplied by the paths beyond the next decision.
            for (const std::string& ending : edge.endingsOnTheWay) paths[ending] = saturatingAdd(paths[ending], 1);
            if (edge.to.kind == Target::Ending) paths[edge.to.name] = saturatingAdd(paths[edge.to.name], 1);
            // This test has to come before the recursive call: a decision enters counted only when
            // it is finished, so a loop would otherwise recurse without end.
            if (edge.to.kind != Target::Decision || onTheWay.count(edge.to.decision)) continue;
            for (const auto& [ending, n] : count(edge.to.decision)) paths[ending] = saturatingAdd(paths[ending], n);
        }
        onTheWay.erase(node);
        return counted[node] = std::move(paths);
    }
};

// Lists the findings by name, the order std::map iterates in, so the reports do not depend on the
// order of the edges.
std::vector<Finding> sorted(std::map<std::string, Finding> findings) {
    std::vector<Finding> list;
    for (auto& [name, finding] : findings) list.push_back(std::move(finding));
    return list;
}

// --- The text report ---------------------------------------------------------------------

std::string routeText(const Route& route) {
    if (route.empty()) return "(no choice)";
    std::string text;
    // Only the captions are shown; the decision of each step appears in the JSON report alone.
    for (const RouteStep& step : route) text += (text.empty() ? "" : " → ") + step.option;
    return text;
}

// An empty list still prints its title with "none". An item may span lines, but only its first
// line is indented here, so the item brings the indentation of the others itself.
void section(std::string& out, const std::string& title, const std::vector<std::string>& items) {
    out += title + ": " + (items.empty() ? "none\n" : std::to_string(items.size()) + "\n");
    for (const std::string& item : items) out += "  " + item + "\n";
}

// --- DOT ---------------------------------------------------------------------------------

std::string quoted(const std::string& text) {
    // Builds a DOT string literal: a bare quote would end it early, so quotes and backslashes get
    // a backslash, and a line break becomes the two characters \n. Working byte by byte leaves
    // UTF-8 text whole, as no multi-byte character contains these ASCII values.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + "\"";
}

}  // namespace

// Works in three steps that depend on their order: findings from the edges, then those only the
// extras met, then the path counts for endings already recorded.
RouteSummary summarise(const ExploreResult& result) {
    const std::map<uint64_t, Route> routes = shortestRoutes(result);
    std::map<std::string, Finding> endings, errors, deadEnds;
    for (const RouteEdge& edge : result.edges) {
        // An origin with no route from the start would yield a route that lacks its beginning, and
        // keepShorter would prefer it for being short.
        if (edge.from != StartNode && !routes.count(edge.from)) continue;
        Route route = routeThrough(result, routes, edge);
        for (const std::string& name : edge.endingsOnTheWay) keepShorter(endings, name, route);
        for (const std::string& error : edge.errors) keepShorter(errors, error, route);
        if (edge.to.kind == Target::Ending) keepShorter(endings, edge.to.name, route);
        if (edge.to.kind == Target::DeadEnd) keepShorter(deadEnds, edge.to.name, route);
    }
    // What only the extras pass met, with the screen and the scene as its way there; what a
    // path meets too keeps the path's choices.
    for (const ExtrasVisit& visit : result.extras) {
        Route way;
        // Each entry serves as the option of its own step and as the decision of the next: a way
        // of "回想" and a scene title gives ("the title's extras", "回想") and then ("回想", title).
        for (size_t i = 0; i < visit.way.size(); ++i) way.push_back({i == 0 ? "the title's extras" : visit.way[i - 1], visit.way[i]});
        // emplace leaves an existing entry alone, which is how the path's choices win; this loop
        // must therefore stay after the one over the edges.
        for (const std::string& error : visit.errors) errors.emplace(error, Finding{error, way, 0});
        if (!visit.deadEnd.empty()) deadEnds.emplace(visit.deadEnd, Finding{visit.deadEnd, way, 0});
    }
    PathCounter counter;
    for (const RouteEdge& edge : result.edges) counter.leaving.emplace(edge.from, &edge);
    // The lookup before the assignment keeps operator[] from adding a finding without a name.
    // Errors and dead ends are not counted and keep 0 paths.
    for (const auto& [name, paths] : counter.count(StartNode))
        if (endings.count(name)) endings[name].paths = paths;
    // The order must match the fields of RouteSummary: all three lists have the same type, so the
    // compiler would not notice a swap.
    return {sorted(std::move(endings)), sorted(std::move(errors)), sorted(std::move(deadEnds))};
}

// The summary must come from the same result, since each ending's details are looked up there by
// name and at() throws on an unknown one.
std::string reportText(const ExploreResult& result, const RouteSummary& summary) {
    std::string out = "Explored " + std::to_string(result.pathsRun) + " paths through " +
                      std::to_string(result.decisions.size()) + " decisions" +
                      (result.truncated ? " (stopped at --max-paths: not every path was run)" : "") + ".\n";
    out += "Endings: " + std::to_string(summary.endings.size()) + "\n";
    for (const Finding& ending : summary.endings) {
        out += "  " + ending.name + ": " + std::to_string(ending.paths) + " paths\n";
        out += "    shortest: " + routeText(ending.shortest) + "\n";
        const EndingInfo& info = result.endings.at(ending.name);
        out += "    flags and variables at the end (" + std::to_string(info.states.size()) + "):\n";
        for (const std::string& state : info.states) out += "      " + state + "\n";
    }
    for (const auto& [title, findings] : {std::pair{"Script errors", &summary.errors}, {"Dead ends", &summary.deadEnds}}) {
        std::vector<std::string> items;
        for (const Finding& finding : *findings) items.push_back(finding.name + "\n    reached by: " + routeText(finding.shortest));
        section(out, title, items);
    }
    section(out, "Scripts never reached", result.unreachedScripts);
    section(out, "Labels never reached", result.unreachedLabels);
    for (const auto& [kind, names] : result.unused) section(out, "Unused " + kind, names);
    for (const auto& [kind, names] : result.neverUnlocked) {
        std::string title = kind + " no path unlocks";
        // "viewer pictures" becomes "Viewer pictures no path unlocks". The title cannot be empty
        // here because the suffix is already on, and the cast is needed because toupper is
        // undefined for negative char values.
        title[0] = char(std::toupper(static_cast<unsigned char>(title[0])));
        section(out, title, names);
    }
    return out;
}

nlohmann::json reportJson(const ExploreResult& result, const RouteSummary& summary) {
    auto route = [](const Route& steps) {
        // Starting from an explicit array makes an empty route come out as [] and not as null; the
        // lists below do the same.
        nlohmann::json list = nlohmann::json::array();
        for (const RouteStep& step : steps) list.push_back({{"decision", step.decision}, {"option", step.option}});
        return list;
    };
    nlohmann::json out;
    out["paths"] = result.pathsRun;
    out["decisions"] = result.decisions.size();
    out["complete"] = !result.truncated;
    out["endings"] = nlohmann::json::array();
    for (const Finding& ending : summary.endings) {
        const EndingInfo& info = result.endings.at(ending.name);
        out["endings"].push_back({{"name", ending.name},
                                  {"kind", info.kind},
                                  {"script", info.script},
                                  {"labels", info.labels},
                                  {"paths", ending.paths},
                                  {"shortest", route(ending.shortest)},
                                  {"states", info.states}});
    }
    for (const auto& [key, findings] : {std::pair{"errors", &summary.errors}, {"deadEnds", &summary.deadEnds}}) {
        out[key] = nlohmann::json::array();
        for (const Finding& finding : *findings) out[key].push_back({{"text", finding.name}, {"shortest", route(finding.shortest)}});
    }
    out["unreachedScripts"] = result.unreachedScripts;
    out["unreachedLabels"] = result.unreachedLabels;
    out["unused"] = result.unused;
    out["neverUnlocked"] = result.neverUnlocked;
    return out;
}

std::string reportDot(const ExploreResult& result) {
    // One node per place a decision opens, whatever the variables were when it did: the
    // map shows the story's shape, not every state the explorer told apart.
    std::map<std::string, std::string> places;  // place -> node id
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> byScript;  // script -> (id, label)
    auto placeOf = [&](uint64_t decision) -> std::string {
        if (decision == StartNode) return "start";
        const DecisionNode& node = result.decisions.at(decision);
        const std::string key = node.script + ":" + std::to_string(node.line) + " " + node.kind;
        // The size is read before the insertion, so ids run d0, d1, ... in order of first use, and
        // a known place keeps its id. Decisions that differ only in their state hash share one key
        // and so one node.
        auto [at, fresh] = places.emplace(key, "d" + std::to_string(places.size()));
        if (fresh) byScript[node.script].push_back({at->second, node.kind + "\n" + node.script + ":" + std::to_string(node.line)});
        return at->second;
    };
    std::map<std::string, std::string> terminals;  // name -> node id
    auto terminalOf = [&](const std::string& name) {
        // Endings and dead ends share this numbering by name; their shape is chosen when they are
        // printed, by whether result.endings knows the name.
        auto [at, fresh] = terminals.emplace(name, "t" + std::to_string(terminals.size()));
        return at->second;
    };
    std::map<std::tuple<std::string, std::string, std::string>, bool> edges;  // (from, caption, to) -> met an error
    for (const RouteEdge& edge : result.edges) {
        // placeOf also fills byScript, and terminalOf fills terminals, so this whole loop has to
        // run before anything is written out.
        const std::string from = placeOf(edge.from);
        std::vector<std::string> targets;
        // An option that passes endings is drawn as several arrows with the same caption, one to
        // each ending and one to where it finally led.
        for (const std::string& name : edge.endingsOnTheWay) targets.push_back(terminalOf(name));
        targets.push_back(edge.to.kind == Target::Decision ? placeOf(edge.to.decision) : terminalOf(edge.to.name));
        // Merged places can yield the same arrow many times; it is drawn once, and one error among
        // its copies is enough to turn it red.
        for (const std::string& to : targets) edges[{from, edge.caption, to}] |= !edge.errors.empty();
    }
    std::string out = "digraph routes {\n  rankdir=LR;\n  node [fontname=\"IPAGothic\"];\n  edge [fontname=\"IPAGothic\"];\n";
    out += "  start [shape=circle, label=\"start\"];\n";
    int cluster = 0;
    for (const auto& [script, nodes] : byScript) {
        // Graphviz draws a box round a subgraph only when its name begins with "cluster". A number
        // follows instead of the script name, so the id stays valid whatever the name holds.
        out += "  subgraph cluster_" + std::to_string(cluster++) + " {\n    label=" + quoted(script) + ";\n";
        for (const auto& [id, label] : nodes) out += "    " + id + " [shape=box, label=\"" + label + "\"];\n";
        out += "  }\n";
    }
    for (const auto& [name, id] : terminals)
        out += "  " + id + (result.endings.count(name) ? " [shape=doubleoctagon, label=" : " [shape=octagon, color=red, label=") +
               quoted(name) + "];\n";
    for (const auto& [edge, error] : edges) {
        const auto& [from, caption, to] = edge;
        out += "  " + from + " -> " + to + " [label=" + quoted(caption) + (error ? ", color=red, fontcolor=red" : "") + "];\n";
    }
    return out + "}\n";
}

}  // namespace orv::tool
