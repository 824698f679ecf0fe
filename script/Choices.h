// Choices: the choice list, click maps and selection trees, and the in-picture yes/no
// confirmation and notice banner.
#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

struct Engine;

void commandSelect(Engine& engine);
void commandClickmap(Engine& engine, const char* argument);
void commandSeltree(Engine& engine, const char* argument);

// Input routed to an open choice (list, click map or selection tree).
void choiceClick(Engine& engine, int x, int y);
void choiceRightClick(Engine& engine, int x, int y);
void choiceMouseMove(Engine& engine, int x, int y);

// The in-picture yes/no confirmation. `kind` 1 asks to load the quick save, 3 to return
// to the title; the question text (Shift-JIS) goes with the kind unless given.
void AskConfirm(Engine& engine, int kind);
void AskConfirm(Engine& engine, std::string_view question, int kind);
// Closes the confirmation on a click and acts on a "はい" by its kind. `forced` leaves
// the picture as it is (whoever forces it redraws the screen anyway).
void CloseConfirm(Engine& engine, bool rightButton, bool forced);
void confirmClick(Engine& engine, bool rightButton, int x, int y);
void confirmMouseMove(Engine& engine, int x, int y);
// Returns to the title exactly as a confirmed title question does.
void returnToTitle(Engine& engine);

// The framed banner across the middle of the picture area (text in UTF-8), faded in,
// held for `holdMs` and faded out again; the picture area is as before afterwards.
void ShowNotice(Engine& engine, std::string_view textUtf8, uint32_t holdMs);

}  // namespace orv
