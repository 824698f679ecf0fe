// Until the system screens land, their operations record that they were asked for.
#include "screens/Screens.h"

#include "engine/Engine.h"
#include "modes/training/Training.h"

namespace orv {


}  // namespace orv
