// Where the pointer is, for ImGui, from the window's own motion events.
//
// The SDL backend polls the pointer's place on the screen each frame; while a drag holds
// the pointer grabbed, X servers can go on reporting where the press was, and a slider
// would not follow the drag. The window's motion events keep arriving, in window
// coordinates, so the last of them is where the pointer is.
#pragma once

#include <SDL.h>
#include <imgui.h>

namespace orv {

class ImGuiPointer {
public:
    void see(const SDL_Event& event) {
        if (event.type == SDL_MOUSEMOTION) {
            x_ = float(event.motion.x);
            y_ = float(event.motion.y);
            known_ = true;
        } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
            x_ = float(event.button.x);
            y_ = float(event.button.y);
            known_ = true;
        }
    }
    // Between the backend's NewFrame and ImGui::NewFrame.
    void apply() const {
        ImGuiIO& io = ImGui::GetIO();
        if (known_) io.MousePos = ImVec2(x_, y_);
    }

private:
    bool known_ = false;
    float x_ = 0, y_ = 0;
};

}  // namespace orv
