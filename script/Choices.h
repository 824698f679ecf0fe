// Choices: the choice list, click maps and selection trees.
#pragma once

namespace orv {

struct Engine;

void commandSelect(Engine& engine);
void commandClickmap(Engine& engine, const char* argument);
void commandSeltree(Engine& engine, const char* argument);

}  // namespace orv
