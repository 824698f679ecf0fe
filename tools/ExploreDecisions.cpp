// The decisions of the script's choices: the choice list, the click map, the selection
// tree and the in-picture yes/no confirmation.
#include "tools/ExploreDecisions.h"

#include <algorithm>

#include "engine/Engine.h"
#include "platform/TextCodec.h"
#include "script/Choices.h"
#include "script/ClickMap.h"
#include "script/SelectionTree.h"

namespace orv::tool {
namespace {

std::vector<DecisionKind>& registry() {
    static std::vector<DecisionKind> kinds;
    return kinds;
}

constexpr int ListRowHeight = 40;

bool listOpen(Engine& e) {
    return e.loop.ConfirmKind == 0 && (e.loop.SelectActive == 1 || e.loop.SelectActive == 2);
}

std::vector<std::string> listOptions(Engine& e) {
    std::vector<std::string> captions;
    for (int i = 1; i <= e.choices.OptionCount; ++i) captions.push_back(sjisToUtf8(e.choices.OptionText[i]));
    return captions;
}

// A click on the middle of the option's row, as the list lays its rows out.
void takeListOption(Engine& e, int index) {
    const ChoiceState& c = e.choices;
    const int option = index + 1;
    int x = 400, y = c.ListTop + ListRowHeight * index + ListRowHeight / 2;
    if (e.loop.SelectActive == 2) {
        const OptionBox& b = c.OptionBoxes[option];
        x = (b.x1 + b.x2) / 2;
        y = (b.y1 + b.y2) / 2;
    }
    choiceClick(e, x, y);
}

bool mapOpen(Engine& e) { return e.loop.ConfirmKind == 0 && e.loop.SelectActive == 4; }

// The first enabled hotspot whose inside holds the point wins, as for the player.
int hotspotAt(const ChoiceState& c, int x, int y) {
    for (int i = 1; i <= c.OptionCount; ++i) {
        const OptionBox& b = c.OptionBoxes[i];
        if (c.OptionEnabled[i] && x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2) return i;
    }
    return 0;
}

// A point that picks hotspot `option`: its middle, or else the first point of a grid
// over it that no earlier hotspot covers. False when earlier hotspots cover it whole.
bool pointOn(const ChoiceState& c, int option, int& x, int& y) {
    const OptionBox& b = c.OptionBoxes[option];
    x = (b.x1 + b.x2) / 2;
    y = (b.y1 + b.y2) / 2;
    if (hotspotAt(c, x, y) == option) return true;
    for (y = b.y1 + 1; y < b.y2; y += 2)
        for (x = b.x1 + 1; x < b.x2; x += 2)
            if (hotspotAt(c, x, y) == option) return true;
    return false;
}

std::vector<int> pickableHotspots(Engine& e) {
    std::vector<int> hotspots;
    int x, y;
    for (int i = 1; i <= e.choices.OptionCount; ++i)
        if (e.choices.OptionEnabled[i] && pointOn(e.choices, i, x, y)) hotspots.push_back(i);
    return hotspots;
}

// The caption as the map shows it, without its highlight mark.
std::vector<std::string> mapOptions(Engine& e) {
    std::vector<std::string> captions;
    for (int option : pickableHotspots(e)) {
        std::string caption = e.choices.OptionText[option];
        if (!caption.empty() && (caption[0] == '*' || caption[0] == '#')) caption.erase(0, 1);
        captions.push_back(sjisToUtf8(caption));
    }
    return captions;
}

void takeHotspot(Engine& e, int index) {
    std::vector<int> hotspots = pickableHotspots(e);
    if (index < 0 || index >= static_cast<int>(hotspots.size())) return;
    int x, y;
    pointOn(e.choices, hotspots[index], x, y);
    pickHotspot(e, x, y);
}

bool treeOpen(Engine& e) { return e.loop.ConfirmKind == 0 && e.loop.SelectActive == 6; }

std::vector<std::string> treeOptions(Engine& e) {
    std::vector<std::string> captions;
    const SelectionTreeState& t = e.choices.tree;
    for (int entry : reachableTreeLeaves(e)) captions.push_back(sjisToUtf8(t.trees[t.tree][entry].caption));
    return captions;
}

void takeTreeLeaf(Engine& e, int index) {
    std::vector<int> leaves = reachableTreeLeaves(e);
    if (index >= 0 && index < static_cast<int>(leaves.size())) pickTreeEntry(e, leaves[index]);
}

bool confirmOpen(Engine& e) { return e.loop.ConfirmKind != 0; }

std::vector<std::string> confirmOptions(Engine&) { return {"はい", "いいえ"}; }

// A click on the answer: "はい" at its place, "いいえ" anywhere else.
void takeAnswer(Engine& e, int index) {
    if (index == 0) confirmClick(e, false, 320, 200);
    else confirmClick(e, false, 10, 10);
}

// The confirmation sits over any choice, so it is asked first.
DecisionKindRegistration confirmation({"yes/no confirmation", confirmOpen, confirmOptions, takeAnswer, 0});
DecisionKindRegistration list({"choice", listOpen, listOptions, takeListOption, 1});
DecisionKindRegistration map({"click map", mapOpen, mapOptions, takeHotspot, 1});
DecisionKindRegistration tree({"selection tree", treeOpen, treeOptions, takeTreeLeaf, 1});
DecisionKindRegistration training(trainingDecision());
DecisionKindRegistration battle(battleDecision());

}  // namespace

DecisionKindRegistration::DecisionKindRegistration(DecisionKind kind) {
    auto& kinds = registry();
    kinds.push_back(kind);
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
}

const std::vector<DecisionKind>& decisionKinds() { return registry(); }

WorkerMemory* workerMemory(Engine& e) { return dynamic_cast<WorkerMemory*>(&e.platform); }

const DecisionKind* openDecision(Engine& e) {
    for (const DecisionKind& kind : registry())
        if (kind.isOpen(e)) return &kind;
    return nullptr;
}

}  // namespace orv::tool
