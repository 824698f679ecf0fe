// Until the scene composition lands, the picture commands record that they were asked
// for; the game start's black picture area is real.
#include "graphics/PictureCommands.h"

#include "engine/Engine.h"

namespace orv {

void commandGra(Engine& e, const char* argument) { logCall(e, "gra", argument); }
void commandGrb(Engine& e, const char* argument) { logCall(e, "grb", argument); }
void commandClrb(Engine& e, const char* argument) { logCall(e, "clrb", argument); }
void commandSpr(Engine& e, const char* argument) { logCall(e, "spr", argument); }
void commandPtset(Engine& e, const char* argument) { logCall(e, "ptset", argument); }
void commandPartsload(Engine& e, const char* argument) { logCall(e, "partsload", argument); }
void commandBg(Engine& e, const char* argument) { logCall(e, "bg", argument); }
void commandFix(Engine& e) { logCall(e, "fix"); }
void commandUpdate(Engine& e) { logCall(e, "update"); }
void commandDirect(Engine& e, const char* argument) { logCall(e, "direct", argument); }
void commandOvr(Engine& e, const char* argument) { logCall(e, "ovr", argument); }
void commandCgfull(Engine& e) { logCall(e, "cgfull"); }
void commandSpecial(Engine& e, const char* argument) { logCall(e, "special", argument); }

void clearPictureArea(Engine& e) {
    e.ScreenBuffer.fillAll(0);
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
    e.platform.refresh();
}

void savePictureArea(Engine& e) { logCall(e, "savePictureArea"); }
void restorePictureArea(Engine& e) { logCall(e, "restorePictureArea"); }

}  // namespace orv
