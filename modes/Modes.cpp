#include "modes/Modes.h"

#include "engine/Engine.h"
#include "modes/training/Training.h"

namespace orv {

// Start-up: the pictures the training panels and the status overlay draw from.
void initialiseTrainingMode(Engine& e) { loadTrainingPictures(e); }

}  // namespace orv
