// Index of this file:
//   - start and stop: context, font, backends
//   - input: what the chrome takes from the engine
//   - frame: toolbar, popup menu, message box
#include "platform/sdl/ImGuiChrome.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/ChromeFont.h"

namespace orv {

namespace {

// The same KeyChar text that a real Escape press types in appendKey, but with no KeyDown before
// it. closeMenu sends it to tell the engine that the menu is gone.
InputEvent escapeCharacter()
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyChar;
    event.key = Key::Escape;
    event.text = "\x1b";
    return event;
}

InputEvent menuPick(const std::string& name)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Dialog;
    event.text = "menu " + name;
    return event;
}

bool isInput(Uint32 type)
{
    switch (type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return true;
    default: return false;
    }
}

// Sets x and y only when it returns true. Wheel and key events count as having no place, so take
// leaves them to the engine while neither a box nor a menu is open.
bool pointerAt(const SDL_Event& event, int& x, int& y)
{
    switch (event.type) {
    case SDL_MOUSEMOTION: x = event.motion.x; y = event.motion.y; return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: x = event.button.x; y = event.button.y; return true;
    default: return false;
    }
}

// The right and bottom edges are outside: x 10 with width 20 covers 10 to 29. An empty rectangle
// therefore holds no point.
bool inside(const Rect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

void applyStyle()
{
    // Fills the whole palette, so it has to come before the single colours set below.
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.WindowMinSize = ImVec2(1, 1);  // the band is lower than ImGui's usual smallest window
    style.FrameRounding = 2;
    style.FramePadding = ImVec2(4, 2);
    style.FrameBorderSize = 1;
    style.WindowBorderSize = 1;
    style.Colors[ImGuiCol_Button] = ImVec4(0.88f, 0.87f, 0.84f, 1);
    style.Colors[ImGuiCol_PopupBg] = ImVec4(0.97f, 0.97f, 0.96f, 1);
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.94f, 0.93f, 0.91f, 1);
}

}  // namespace

// --- Start and stop ---------------------------------------------------------------------

bool ImGuiChrome::start(SDL_Window* window, SDL_Renderer* renderer)
{
    if (started_)
        return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the chrome is worth remembering between runs
    io.LogFilename = nullptr;
    applyStyle();
    // The font has to be in the atlas before the first frame, when the renderer backend makes its
    // texture from it.
    japanese_ = loadChromeFont();
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window) || !ImGui_ImplSDLRenderer_Init(renderer)) {
        ImGui::DestroyContext();
        return false;
    }
    window_ = window;
    // Set only once both backends are up; until then take, draw, deviceReset and stop return at
    // once.
    started_ = true;
    return true;
}

void ImGuiChrome::stop()
{
    if (!started_)
        return;
    // The backends keep their data in the ImGui context, so they shut down before it is destroyed.
    // A second stop, such as the destructor's, finds started_ false and does nothing.
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    forgetChromeFont();
    started_ = false;
    window_ = nullptr;
    menu_.reset();
}

void ImGuiChrome::deviceReset()
{
    if (!started_)
        return;
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_CreateFontsTexture();
}

bool ImGuiChrome::setToolbar(const std::vector<ToolbarButton>& buttons)
{
    auto same = [](const ToolbarButton& a, const ToolbarButton& b) {
        return a.name == b.name && a.caption == b.caption && a.enabled == b.enabled;
    };
    // Compares in order and by length, so a moved, added or removed button counts as a change. An
    // unchanged list returns before any glyph work or copying.
    if (std::equal(buttons.begin(), buttons.end(), toolbar_.begin(), toolbar_.end(), same))
        return false;
    toolbar_ = buttons;
    for (const ToolbarButton& button : buttons)
        ensureGlyphs(button.caption);
    return true;
}

void ImGuiChrome::openMenu(float x, float y, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items)
        ensureGlyphs(item.caption);
    // The empty rectangle marks a menu not drawn yet: drawMenu gives such a menu the focus and
    // then records its real place here.
    menu_ = Menu{x, y, items, Rect{}};
}

void ImGuiChrome::closeMenu(std::deque<InputEvent>& out)
{
    menu_.reset();
    out.push_back(escapeCharacter());
}

void ImGuiChrome::openMessageBox(MessageBoxContent content)
{
    ensureGlyphs(content.caption);
    ensureGlyphs(content.text);
    box_ = std::move(content);
    // Drops the answer to an earlier box, which messageBoxAnswer would otherwise report for this
    // one at once.
    answer_.reset();
    boxOpening_ = true;
}

void ImGuiChrome::dismissMessageBox()
{
    // The first answer stands, so a close request after a button press changes nothing. A box with
    // only an Ok button has no Cancel to report and answers Ok.
    if (box_ && !answer_)
        answer_ = box_->buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

void ImGuiChrome::closeMessageBox()
{
    box_.reset();
    answer_.reset();
}

// --- Input ------------------------------------------------------------------------------

bool ImGuiChrome::take(const SDL_Event& event, const ChromeLayout& layout, std::deque<InputEvent>& out)
{
    if (!started_)
        return false;
    // Notes the place even of events that go on to the engine, since draw gives ImGui this
    // position on each frame.
    pointer_.see(event);
    if (event.type == SDL_WINDOWEVENT) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        return false;
    }
    if (!isInput(event.type))
        return false;
    // An open box comes before an open menu, and both before the band. While either is open the
    // engine gets no mouse, key or text input.
    if (box_)
        return takeMessageBoxInput(event);
    if (menu_)
        return takeMenuInput(event, out);
    int x = 0, y = 0;
    const bool pointer = pointerAt(event, x, y);
    const bool onBand = pointer && layout.toolbarShown && onToolbarBand(layout.band, x, y);
    // A press on a button is finished by its release wherever that happens.
    const bool releasing = event.type == SDL_MOUSEBUTTONUP && bandPressed_;
    if (event.type == SDL_MOUSEBUTTONDOWN)
        bandPressed_ = onBand;
    // Cleared only after releasing has read it. A press on the band let go over the picture still
    // reaches ImGui, whose button would otherwise stay held down, and the engine gets no release
    // for a press it did not see.
    if (event.type == SDL_MOUSEBUTTONUP)
        bandPressed_ = false;
    // A motion that leaves the band is not taken, so the redraw request further down would miss
    // it.
    if (event.type == SDL_MOUSEMOTION && onBand != pointerOnBand_)
        redrawWanted_ = true;  // the hovered button lights up or goes dark
    if (pointer)
        pointerOnBand_ = onBand;
    if (!onBand && !releasing)
        return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    redrawWanted_ = true;
    return true;
}

bool ImGuiChrome::takeMenuInput(const SDL_Event& event, std::deque<InputEvent>& out)
{
    redrawWanted_ = true;
    if (event.type == SDL_KEYDOWN) {
        const SDL_Keycode key = event.key.keysym.sym;
        // Escape, and the keys of the right-click action, put the menu away.
        if (key == SDLK_ESCAPE || key == SDLK_TAB || key == SDLK_x)
            closeMenu(out);
        return true;
    }
    int x = 0, y = 0;
    // The press that closes the menu is used up and does not also act on the picture. pointerAt
    // has to run first, as it fills the x and y that inside tests.
    if (event.type == SDL_MOUSEBUTTONDOWN && pointerAt(event, x, y) && !inside(menu_->shown, x, y)) {
        closeMenu(out);
        return true;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    return true;
}

// Sets only the answer; the box stays open and goes on taking input until closeMessageBox. Enter
// and Escape are handled here and not passed to ImGui.
bool ImGuiChrome::takeMessageBoxInput(const SDL_Event& event)
{
    redrawWanted_ = true;
    if (event.type == SDL_KEYDOWN && !answer_) {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
            answer_ = MessageResult::Ok;
        else if (key == SDLK_ESCAPE)
            dismissMessageBox();
        return true;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    return true;
}

// --- Frame ------------------------------------------------------------------------------

void ImGuiChrome::draw(const ChromeLayout& layout, std::deque<InputEvent>& out)
{
    if (!started_)
        return;
    redrawWanted_ = false;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The SDL backend has just stored its polled position, and ImGui::NewFrame is about to read
    // it, so the replacement works only between the two.
    pointer_.apply();
    ImGui::NewFrame();
    if (layout.toolbarShown)
        drawToolbarBand(layout.band, toolbar_, out);
    if (menu_)
        drawMenu(out);
    if (box_)
        drawMessageBox(layout);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiChrome::drawBandBehind(const ChromeLayout& layout)
{
    if (!layout.toolbarShown)
        return;
    // Picks land in a queue that is thrown away, so the band cannot send events from behind a
    // dialog. The caller must already be inside an ImGui frame.
    std::deque<InputEvent> ignored;
    drawToolbarBand(layout.band, toolbar_, ignored);
}

void ImGuiChrome::drawMenu(std::deque<InputEvent>& out)
{
    Menu& menu = *menu_;
    // Kept inside the window by the size the menu had on its first frame.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // With a display 800 wide, a menu asked for at 750 and 120 wide moves to 680. On the first
    // frame the width is still 0, so it stays at 750. A menu wider than the window starts at 0.
    const float x = std::max(0.0f, std::min(menu.x, display.x - menu.shown.width));
    const float y = std::max(0.0f, std::min(menu.y, display.y - menu.shown.height));
    ImGui::SetNextWindowPos(ImVec2(x, y));
    if (menu.shown.width == 0)
        ImGui::SetNextWindowFocus();
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove
                                   | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
    // Only noted inside the loop: closing the menu there would destroy the items being walked and
    // skip the End and PopStyleColor calls.
    const std::string* picked = nullptr;
    if (ImGui::Begin("##menu", nullptr, flags)) {
        for (const MenuItem& item : menu.items) {
            if (!item.visible)
                continue;
            // Keeps items with equal captions apart, as ImGui otherwise derives the identity from
            // the caption.
            ImGui::PushID(item.name.c_str());
            if (ImGui::MenuItem(item.caption.c_str(), nullptr, false, item.enabled) && item.enabled)
                picked = &item.name;
            ImGui::PopID();
        }
        const ImVec2 position = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        menu.shown = {int(position.x), int(position.y), int(size.x), int(size.y)};
    }
    ImGui::End();
    ImGui::PopStyleColor();
    if (picked) {
        // Copied because picked points into the menu that closeMenu destroys. The engine gets the
        // Escape first and then the pick, for example "menu save" for an item named save.
        const std::string name = *picked;
        closeMenu(out);
        out.push_back(menuPick(name));
    }
}

}  // namespace orv
