// Until animations and effects land, their commands record that they were asked for.
#include "graphics/Animation.h"

#include "engine/Engine.h"

namespace orv {

void commandAnim(Engine& e, const char* argument, bool quick) { logCall(e, quick ? "animq" : "anim", argument); }
void commandShake(Engine& e, const char* argument) { logCall(e, "shake", argument); }
void commandObj(Engine& e, const char* argument) { logCall(e, "obj_", argument); }
void initialiseObjectControl(Engine&) {}
void commandSroll(Engine& e) { logCall(e, "sroll"); }
void commandScroll(Engine& e, const char* argument) { logCall(e, "scroll", argument); }
void commandEffect(Engine& e, const char* argument) { logCall(e, "effect", argument); }
void commandEfxanim(Engine& e, const char* argument) { logCall(e, "efxanim", argument); }

}  // namespace orv
