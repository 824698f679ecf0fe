// The chrome's font: Dear ImGui's atlas holds the characters the chrome has been asked
// to show and no others, a few hundred at most, where the whole Japanese set would cost
// tens of megabytes and tens of milliseconds at start-up. Texts are added as they
// arrive (toolbar, menus, message boxes, each frame of a dialog); a text with a new
// character rebuilds the atlas at once, so every call here must come between frames
// (before ImGui::NewFrame or after the frame was rendered), never inside one.
#pragma once

#include <string_view>

#include "platform/DialogModel.h"

namespace orv {

// Loads the Japanese face (or ImGui's own when there is none) with the characters
// every chrome text shares; true when the Japanese face was found. ImGui's context
// must exist.
bool loadChromeFont();
// Forgets the face and its characters (the context is about to go).
void forgetChromeFont();
// Makes sure the atlas holds every character of `utf8`.
void ensureGlyphs(std::string_view utf8);
// Makes sure the atlas holds every character `model` shows now: its title, its pages'
// captions and every control's caption, options, text, column captions and cells.
void ensureGlyphs(const DialogModel& model);

}  // namespace orv
