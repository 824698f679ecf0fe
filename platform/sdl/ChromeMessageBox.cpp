// The message box of the chrome: a modal window centred on the picture area, with an
// icon, the text and OK or OK and Cancel. Keys are read by the chrome's input handling:
// Enter answers OK, Escape Cancel (OK when that is the only button).
#include <imgui.h>

#include <algorithm>

#include "platform/sdl/ImGuiChrome.h"

namespace orv {

namespace {

constexpr float IconRadius = 14;
constexpr float WrapWidth = 420;
constexpr float ButtonWidth = 88;

struct IconLook {
    ImU32 colour;
    const char* mark;
};

IconLook iconLook(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return {IM_COL32(40, 100, 200, 255), "i"};
    case MessageIcon::Warning: return {IM_COL32(220, 160, 0, 255), "!"};
    case MessageIcon::Error: return {IM_COL32(200, 40, 40, 255), "x"};
    case MessageIcon::Question: return {IM_COL32(40, 100, 200, 255), "?"};
    case MessageIcon::None: break;
    }
    return {0, nullptr};
}

void drawIcon(MessageIcon icon)
{
    const IconLook look = iconLook(icon);
    if (!look.mark)
        return;
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const ImVec2 centre(corner.x + IconRadius, corner.y + IconRadius);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddCircleFilled(centre, IconRadius, look.colour);
    const ImVec2 markSize = ImGui::CalcTextSize(look.mark);
    draw->AddText(ImVec2(centre.x - markSize.x / 2, centre.y - markSize.y / 2), IM_COL32_WHITE, look.mark);
    ImGui::Dummy(ImVec2(IconRadius * 2, IconRadius * 2));
    ImGui::SameLine(0, 12);
}

}  // namespace

void ImGuiChrome::drawMessageBox(const ChromeLayout& layout)
{
    const MessageBoxContent& box = *box_;
    // The caption may repeat between boxes; the id after "###" keeps one modal.
    const std::string title = box.caption + "###messagebox";
    if (boxOpening_ || !ImGui::IsPopupOpen("###messagebox")) {
        ImGui::OpenPopup(title.c_str());
        boxOpening_ = false;
    }
    const Rect& p = layout.picture;
    ImGui::SetNextWindowPos(ImVec2(p.x + p.width / 2.0f, p.y + p.height / 2.0f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove
                                   | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    if (!ImGui::BeginPopupModal(title.c_str(), nullptr, flags))
        return;
    drawIcon(box.icon);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + WrapWidth);
    ImGui::TextUnformatted(box.text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    const bool withCancel = box.buttons == MessageButtons::OkCancel;
    const float buttonsWidth = withCancel ? ButtonWidth * 2 + ImGui::GetStyle().ItemSpacing.x : ButtonWidth;
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - buttonsWidth));
    if (ImGui::Button("OK", ImVec2(ButtonWidth, 0)) && !answer_)
        answer_ = MessageResult::Ok;
    if (withCancel) {
        ImGui::SameLine();
        if (ImGui::Button("キャンセル", ImVec2(ButtonWidth, 0)) && !answer_)
            answer_ = MessageResult::Cancel;
    }
    ImGui::EndPopup();
}

}  // namespace orv
