// Modal message boxes through SDL's own message box.
#pragma once

#include <SDL.h>

#include <string_view>

#include "platform/Platform.h"

namespace orv {

// Shows the box over `parent` (may be null) and waits for a button. When SDL cannot
// show one, the text goes to stderr and the answer is the one that changes nothing:
// OK for an information box, Cancel for a question.
MessageResult showSdlMessageBox(SDL_Window* parent, std::string_view textUtf8, std::string_view captionUtf8,
                                MessageIcon icon, MessageButtons buttons);

}  // namespace orv
