// The layers over the scene are drawn by the message window (text/WindowImage.cpp), the
// quick-button bar (screens/quickbar/) and the training screen; each of those fills its
// hook here when it draws. Until then the scene shows without them. The credit roll is
// screens/endroll/CreditRoll.cpp.
#include "graphics/WindowLayerHooks.h"

namespace orv {


}  // namespace orv
