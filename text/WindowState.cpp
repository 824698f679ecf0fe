/*
 * Returns the engine's own window state by reference, so writes persist.
 */
#include "text/WindowState.h"

#include "engine/Engine.h"

namespace orv {

WindowState& windowState(Engine& engine) { return engine.window; }

}  // namespace orv
