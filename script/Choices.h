// Choices: the choice list, click maps and selection trees.
#pragma once

namespace orv {

struct Engine;

void commandSelect(Engine& engine);
void commandClickmap(Engine& engine, const char* argument);
void commandSeltree(Engine& engine, const char* argument);

// Input routed to an open choice (list, click map or selection tree).
void choiceClick(Engine& engine, int x, int y);
void choiceRightClick(Engine& engine, int x, int y);
void choiceMouseMove(Engine& engine, int x, int y);
// The in-picture yes/no confirmation.
void AskConfirm(Engine& engine, int kind);
void confirmClick(Engine& engine, bool rightButton, int x, int y);
void confirmMouseMove(Engine& engine, int x, int y);
// Returns to the title exactly as a confirmed title question does.
void returnToTitle(Engine& engine);

}  // namespace orv
