// Animations, shakes, object control and scrolls.
#pragma once

namespace orv {

struct Engine;

void commandAnim(Engine& engine, const char* argument, bool quick);
void commandShake(Engine& engine, const char* argument);
void commandObj(Engine& engine, const char* argument);
// Start-up: the 32 object entries start empty, with no backdrop.
void initialiseObjectControl(Engine& engine);
void commandSroll(Engine& engine);
void commandScroll(Engine& engine, const char* argument);
void commandEffect(Engine& engine, const char* argument);
void commandEfxanim(Engine& engine, const char* argument);

}  // namespace orv
