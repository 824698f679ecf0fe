// A copy of everything a running game is at one moment, held in memory, so that the
// route explorer can take every option of a decision from the same moment without
// playing the way there again. The platform, the archives, the settings and the glyph
// cache are the worker's own and stay out of it. The picture-area images stay out too,
// and sounds are stopped by a restore: neither pixels nor what was sounding has any say
// in where the story goes, and leaving the seven images out keeps a snapshot small
// enough for thousands to wait at once.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "engine/Engine.h"

namespace orv::tool {

struct EngineSnapshot {
    LoopState loop;
    RandomGenerator random;
    ScriptState script;
    ChoiceState choices;
    Variables vars;
    TextPage text;
    WindowState window;
    Backlog backlog;
    BacklogViewState backlogView;
    QuickBarState quickBar;
    GlobalProgress progress;
    TrainingState training;
    // A battle waiting for the player's cards; its pictures are read again on a restore.
    bool battleRunning = false;
    BattleState battle;
    int32_t battleSaveRule = 0;
    SceneState scene;
    MotionState motion;
    bool HoldPresent = false;
    std::string loopEffectName;
    uint32_t timerDueInMs = 0;  // until the 55 ms timer fires next
    std::set<std::string> reportedWarnings;
};

EngineSnapshot takeSnapshot(Engine& engine);
// Puts the snapshot back into an engine of the same game (another worker's too).
void restoreSnapshot(Engine& engine, const EngineSnapshot& snapshot);

// A hash of what decides where the game can go from here: the script and its position,
// the call stack, the variable banks, the open choice and the scene. What only records
// the way here (the backlog, the read marks, the page on screen, the choice record while
// it is not replayed, the random generator) is left out, so that paths that meet again
// count as one. With a mask, only the variables it keeps count.
struct VariableMask;
uint64_t stateHash(const Engine& engine, const VariableMask* mask = nullptr);

}  // namespace orv::tool
