// The real-window port: an SDL2 window with the toolbar band and the picture area,
// SDL's events, clocks and message boxes. This header stays free of SDL so that the
// program's entry point can pick the port without seeing it.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace orv {

// Starts SDL's timer and event parts; the window comes with `openWindow`, which
// returns false when no video device can be had. One such platform at a time.
std::unique_ptr<Platform> createSdlPlatform();

}  // namespace orv
