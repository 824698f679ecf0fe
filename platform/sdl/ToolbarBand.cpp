/*
 * Lays out one strip of buttons per ImGui frame and turns clicks into input events. A click is not
 * acted on here: it is appended to the caller's queue as a Dialog event, to be read from there.
 * The hit test uses the same place and height as the drawing, so both agree on where the band
 * lies.
 */
#include "platform/sdl/ToolbarBand.h"

#include <imgui.h>

namespace orv {

namespace {

constexpr float ButtonWidth = 64;
// Two pixels of window padding above and below fill the rest: 2 + 20 + 2 = 24.
constexpr float ButtonHeight = ToolbarHeight - 4;

InputEvent menuEvent(const std::string& name)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Dialog;
    event.text = "menu " + name;
    return event;
}

}  // namespace

void drawToolbarBand(const BandPlace& place, const std::vector<ToolbarButton>& buttons, std::deque<InputEvent>& out)
{
    ImGui::SetNextWindowPos(ImVec2(0, place.top));
    ImGui::SetNextWindowSize(ImVec2(place.width, ToolbarHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2, 2));
    // With this spacing buttons start at x = 2, 68, 134 and so on.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    // A panel face with a darker last row, so the band reads as separate from a picture
    // whose top rows are grey too.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(212, 208, 200, 255));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove
                                   | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus
                                   | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##toolbar", nullptr, flags)) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw->AddLine(ImVec2(0, place.top + ToolbarHeight - 1), ImVec2(place.width, place.top + ToolbarHeight - 1),
                      IM_COL32(128, 128, 128, 255));
        for (const ToolbarButton& button : buttons) {
            ImGui::BeginDisabled(!button.enabled);
            // The name keeps ImGui's ids apart when two buttons share a caption.
            ImGui::PushID(button.name.c_str());
            if (ImGui::Button(button.caption.c_str(), ImVec2(ButtonWidth, ButtonHeight)) && button.enabled)
                out.push_back(menuEvent(button.name));
            ImGui::PopID();
            ImGui::EndDisabled();
            ImGui::SameLine();
        }
    }
    // ImGui wants End even when Begin returned false.
    ImGui::End();
    ImGui::PopStyleColor();
    // Must equal the number of style variables pushed above.
    ImGui::PopStyleVar(4);
}

bool onToolbarBand(const BandPlace& place, int windowX, int windowY)
{
    // Half-open ranges: with top 0, row 23 is on the band and row 24 is not.
    return windowX >= 0 && windowX < place.width && windowY >= place.top && windowY < place.top + ToolbarHeight;
}

}  // namespace orv
