// The dialog owns the window while it is open: input goes to ImGui alone, and a close
// request closes the dialog rather than the game. The model's idle hook keeps running
// between events.
#include "platform/sdl/SettingsDialogWindow.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <string>

#include "platform/sdl/ChromeFont.h"
#include "platform/sdl/ImGuiPointer.h"

namespace orv {

namespace {

using Kind = DialogControl::Kind;

constexpr const char* PopupId = "###dialogwindow";
constexpr float TintSliderHeight = 110;
constexpr float SwatchSize = 48;
// Where the dialog's top edge lies, as a share of the picture's height from its top.
constexpr float DialogTop = 0.1f;
// The model's idle hook runs this often at least, well within the engine's 55 ms tick.
constexpr int IdleWaitMs = 10;
constexpr Uint64 QuietFrameMs = 100;

std::string labelOf(const DialogControl& c) { return c.caption + "##" + c.name; }

void changeTo(DialogModel& model, const DialogControl& c, int value) {
    if (value != c.value) model.change(c.name, std::to_string(value));
}

void drawRadio(DialogModel& model, const DialogControl& c) {
    ImGui::TextUnformatted(c.caption.c_str());
    ImGui::Indent();
    for (size_t i = 0; i < c.options.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const std::string label = c.options[i] + "##" + c.name + std::to_string(i);
        if (ImGui::RadioButton(label.c_str(), c.value == int(i))) changeTo(model, c, int(i));
    }
    ImGui::Unindent();
}

void drawCombo(DialogModel& model, const DialogControl& c) {
    const std::string label = "##" + c.name;
    if (!ImGui::BeginCombo(label.c_str(), c.text.c_str())) return;
    for (const std::string& option : c.options) {
        const bool chosen = option == c.text;
        if (ImGui::Selectable(option.c_str(), chosen) && !chosen) model.change(c.name, option);
        if (chosen) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
}

void drawVerticalSlider(DialogModel& model, const DialogControl& c) {
    ImGui::BeginGroup();
    ImGui::TextUnformatted(c.caption.c_str());
    int value = c.value;
    const std::string label = "##" + c.name;
    if (ImGui::VSliderInt(label.c_str(), ImVec2(28, TintSliderHeight), &value, c.minimum, c.maximum, ""))
        changeTo(model, c, value);
    ImGui::EndGroup();
}

void drawSwatch(const DialogControl& c) {
    const ImVec4 colour(float(c.colour & 0xFF) / 255, float((c.colour >> 8) & 0xFF) / 255,
                        float((c.colour >> 16) & 0xFF) / 255, 1);
    const std::string label = "##" + c.name;
    ImGui::ColorButton(label.c_str(), colour, ImGuiColorEditFlags_NoTooltip, ImVec2(SwatchSize, SwatchSize));
}

void drawControl(DialogModel& model, const DialogControl& c) {
    switch (c.kind) {
    case Kind::Group:
        ImGui::Spacing();
        ImGui::TextDisabled("%s", c.caption.c_str());
        ImGui::Separator();
        break;
    case Kind::Label: ImGui::TextUnformatted(c.caption.c_str()); break;
    case Kind::CheckBox: {
        bool on = c.value != 0;
        if (ImGui::Checkbox(labelOf(c).c_str(), &on)) changeTo(model, c, on ? 1 : 0);
        break;
    }
    case Kind::Radio: drawRadio(model, c); break;
    case Kind::Slider: {
        int value = c.value;
        ImGui::SetNextItemWidth(200);
        if (ImGui::SliderInt(labelOf(c).c_str(), &value, c.minimum, c.maximum)) changeTo(model, c, value);
        break;
    }
    case Kind::VerticalSlider: drawVerticalSlider(model, c); break;
    case Kind::SpinBox: {
        int value = c.value;
        ImGui::SetNextItemWidth(110);
        if (ImGui::InputInt(labelOf(c).c_str(), &value)) changeTo(model, c, value);
        break;
    }
    case Kind::Combo: drawCombo(model, c); break;
    case Kind::Button:
        if (ImGui::Button(labelOf(c).c_str())) model.press(c.name);
        break;
    case Kind::ColourSample: drawSwatch(c); break;
    }
}

void drawPages(DialogModel& model, bool selectModelPage) {
    if (!ImGui::BeginTabBar("##pages")) return;
    const std::vector<DialogPage> pages = model.pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        // The page the model opens on is chosen once; afterwards the player's tab wins.
        const ImGuiTabItemFlags flags = selectModelPage && int(i) == model.currentPage() ? ImGuiTabItemFlags_SetSelected : 0;
        if (!ImGui::BeginTabItem(pages[i].caption.c_str(), nullptr, flags)) continue;
        if (!selectModelPage && int(i) != model.currentPage()) model.showPage(int(i));
        for (const DialogControl& c : pages[i].controls) {
            if (!c.visible) continue;
            if (c.sameLine) ImGui::SameLine();
            drawControl(model, c);
        }
        ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
}

// The dialog hangs from a fixed top, and `largest` is the size of the largest page shown
// so far, which it never shrinks below again: its tabs stay where the player clicked
// them, whichever page is taller.
void drawDialog(DialogModel& model, const Rect& picture, bool opening, ImVec2& largest) {
    const std::string title = model.title() + PopupId;
    if (opening || !ImGui::IsPopupOpen(PopupId)) ImGui::OpenPopup(title.c_str());
    ImGui::SetNextWindowPos(ImVec2(picture.x + picture.width / 2.0f, picture.y + picture.height * DialogTop),
                            ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    const ImVec2 most(float(picture.width), float(picture.height));
    const ImVec2 least(std::min(std::max(float(model.width()), largest.x), most.x),
                       std::min(std::max(float(model.height()), largest.y), most.y));
    ImGui::SetNextWindowSizeConstraints(least, most);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove
                                   | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    if (!ImGui::BeginPopupModal(title.c_str(), nullptr, flags)) return;
    drawPages(model, opening);
    ImGui::Separator();
    if (ImGui::Button(model.closeCaption().c_str(), ImVec2(88, 0))) model.close();
    // Measured after the first frame only: the auto-sized window is still empty in it.
    if (!opening) {
        const ImVec2 size = ImGui::GetWindowSize();
        largest = ImVec2(std::max(largest.x, size.x), std::max(largest.y, size.y));
    }
    ImGui::EndPopup();
}

struct DialogFrame {
    ImGuiPointer pointer;
    ImVec2 largest{0, 0};
};

void frame(SDL_Renderer* renderer, const Rect& picture, DialogModel& model, const DialogWindowHooks& hooks,
           DialogFrame& state, bool opening) {
    if (hooks.drawBackground) hooks.drawBackground();
    ensureGlyphs(model);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    state.pointer.apply();
    ImGui::NewFrame();
    if (hooks.drawChrome) hooks.drawChrome();
    drawDialog(model, picture, opening, state.largest);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(renderer);
}

bool isCloseRequest(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

}  // namespace

void runDialogWindow(SDL_Renderer* renderer, const Rect& picture, DialogModel& model, const DialogWindowHooks& hooks) {
    // An auto-sized window is measured in its first frame and shown in the second.
    DialogFrame state;
    frame(renderer, picture, model, hooks, state, true);
    frame(renderer, picture, model, hooks, state, true);
    Uint64 lastFrame = SDL_GetTicks64();
    while (!model.closed()) {
        SDL_Event event;
        const bool arrived = SDL_WaitEventTimeout(&event, IdleWaitMs) != 0;
        if (arrived) {
            if (isCloseRequest(event)) model.close();
            else if (event.type == SDL_WINDOWEVENT && hooks.windowEvent) hooks.windowEvent(event.window);
            ImGui_ImplSDL2_ProcessEvent(&event);
            state.pointer.see(event);
        }
        model.idle();
        // Every event gets a frame of its own, so that a press and its release fall in
        // different frames, as ImGui needs to see a click; without events a few frames a
        // second keep the window alive.
        if (arrived || SDL_GetTicks64() - lastFrame >= QuietFrameMs) {
            frame(renderer, picture, model, hooks, state, false);
            lastFrame = SDL_GetTicks64();
        }
    }
    ImGui::GetIO().ClearInputKeys();
}

}  // namespace orv
