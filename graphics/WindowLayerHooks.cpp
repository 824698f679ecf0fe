// The layers over the scene are drawn by the message window (text/WindowImage.cpp), the
// quick-button bar (screens/quickbar/) and the training screen; each of those fills its
// hook here when it draws. Until then the scene shows without them.
#include "graphics/WindowLayerHooks.h"

namespace orv {

void runCreditRoll(Engine&) {}

}  // namespace orv
