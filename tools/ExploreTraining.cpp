// The training screen as a decision: one pick for each character, then the confirm
// button. Every combination is 3^5 of them, too many to follow each; the explorer takes a
// sample that still picks every option once: the three picks of the same row for every
// character, and each other option of each character with the first row for the rest.
// A week of training screens keeps the sample taken on its first day.
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "modes/Modes.h"
#include "modes/training/TrainingRules.h"
#include "tools/ExploreDecisions.h"

namespace orv::tool {
namespace {

using Picks = std::array<int, TrainingCharacters>;

std::vector<Picks> samplePicks() {
    std::vector<Picks> sample;
    for (int row = 0; row < TrainingOptions; ++row) {
        Picks same;
        same.fill(row);
        sample.push_back(same);
    }
    for (int character = 0; character < TrainingCharacters; ++character)
        for (int row = 1; row < TrainingOptions; ++row) {
            Picks one{};
            one[character] = row;
            sample.push_back(one);
        }
    return sample;
}

bool trainingOpen(Engine& e) { return e.loop.ConfirmKind == 0 && e.loop.EngineMode == ModeTraining; }

std::vector<std::string> trainingOptions(Engine&) {
    std::vector<std::string> captions;
    for (const Picks& picks : samplePicks()) {
        std::string caption = "picks";
        for (int row : picks) caption += " " + std::to_string(row + 1);
        captions.push_back(caption);
    }
    return captions;
}

// A point of the screen that lies on `item`, found through the screen's own hit test.
bool pointOn(int32_t item, int& x, int& y) {
    for (y = 0; y < PictureHeight; y += 2)
        for (x = 0; x < PictureWidth; x += 2)
            if (trainingItemAt(x, y) == item) return true;
    return false;
}

void click(Engine& e, int32_t item) {
    int x, y;
    if (!pointOn(item, x, y)) return;
    trainingMouseMove(e, x, y);
    trainingClick(e, false, x, y);
}

void takePicks(Engine& e, int index) {
    const std::vector<Picks> sample = samplePicks();
    if (index < 0 || index >= static_cast<int>(sample.size())) return;
    for (int character = 0; character < TrainingCharacters; ++character)
        click(e, TrainingOptions * character + sample[index][character] + 1);
    click(e, HoverConfirm);
}

}  // namespace

DecisionKind trainingDecision() { return {"training", trainingOpen, trainingOptions, takePicks, 1, true}; }

}  // namespace orv::tool
