// The game's own interactive modes: the training map and the card battle.
#pragma once

namespace orv {

struct Engine;

void commandTraining(Engine& engine, const char* argument);  // "map" and "training"
void commandChgprm(Engine& engine);
void commandBattle(Engine& engine);
// Start-up: the training definitions; the selection trees it uses are read beside them.
void initialiseTrainingMode(Engine& engine);
void trainingPass(Engine& engine);
void drawTrainingScreen(Engine& engine);
void trainingClick(Engine& engine, bool rightButton, int x, int y);
void trainingMouseMove(Engine& engine, int x, int y);
void closeStatusOverlay(Engine& engine);
// The training status panel's button, offered by the quick-button bar's hover test while
// the panel is up (S004 != 0): shows it lit or as drawn, and opens the status overlay.
void lightStatusButton(Engine& engine, bool lit);
void pressStatusButton(Engine& engine);
void battleClick(Engine& engine, bool rightButton, int x, int y);

}  // namespace orv
