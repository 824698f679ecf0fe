// The state dump: the engine's observable state as one JSON object, for tests and for
// authors' automated playthroughs.
#pragma once

#include <string>

namespace orv {

struct Engine;

std::string stateDumpJson(const Engine& engine);
bool writeStateDump(const Engine& engine, const std::string& path);

}  // namespace orv
