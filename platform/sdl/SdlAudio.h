// The SDL audio output: one SDL audio device (16-bit stereo at the device's own rate)
// and a small mixer in its callback that resamples and sums every playing buffer. The
// engine's calls stay on the main thread; the callback sees only what they hand it
// under the device lock. This header stays free of SDL.
#pragma once

#include <memory>

#include "platform/AudioOutput.h"

namespace orv {

// Opens the default output device. Nothing (nullptr) when SDL has no audio driver, the
// system reports no output device, or the device cannot be opened: the game is then
// silent. The output must be destroyed before SDL is shut down.
std::unique_ptr<AudioOutput> createSdlAudioOutput();

}  // namespace orv
