// The window's chrome drawn with Dear ImGui over the picture: the toolbar band, the
// popup menus and the message boxes. The platform decides where things lie; the chrome
// keeps what is open, takes the input meant for it and reports picks as engine events.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/ImGuiPointer.h"
#include "platform/sdl/ToolbarBand.h"

namespace orv {

// Where the chrome's parts lie now, in window coordinates.
struct ChromeLayout {
    bool toolbarShown = true;
    BandPlace band;
    Rect picture{0, ToolbarHeight, PictureWidth, PictureHeight};
};

struct MessageBoxContent {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class ImGuiChrome {
public:
    ImGuiChrome() = default;
    ~ImGuiChrome() { stop(); }
    ImGuiChrome(const ImGuiChrome&) = delete;
    ImGuiChrome& operator=(const ImGuiChrome&) = delete;

    // Starts ImGui on the window's renderer; false when it cannot.
    bool start(SDL_Window* window, SDL_Renderer* renderer);
    // Before the renderer goes.
    void stop();
    bool started() const { return started_; }
    // True when a face with Japanese glyphs was found for the captions and texts.
    bool japanese() const { return japanese_; }
    // The toolbar band, when shown, as items of a frame that another window (a modal
    // dialog) owns: it is seen but takes no clicks.
    void drawBandBehind(const ChromeLayout& layout);
    // The renderer lost its textures; the font atlas is uploaded again.
    void deviceReset();

    // Returns true when the buttons differ from the ones shown.
    bool setToolbar(const std::vector<ToolbarButton>& buttons);
    // `x`, `y` in window coordinates.
    void openMenu(float x, float y, const std::vector<MenuItem>& items);
    bool menuOpen() const { return menu_.has_value(); }

    void openMessageBox(MessageBoxContent content);
    // The button pressed, once the box is answered.
    std::optional<MessageResult> messageBoxAnswer() const { return answer_; }
    // Answers the box as Escape would (a close request while it is open).
    void dismissMessageBox();
    void closeMessageBox();

    // Feeds `event` to ImGui when it is meant for the chrome and says so; the engine then
    // must not see it. A click beside an open menu closes the menu (reported to `out`).
    bool take(const SDL_Event& event, const ChromeLayout& layout, std::deque<InputEvent>& out);
    // Runs one ImGui frame and renders it onto the renderer; picks go to `out`.
    void draw(const ChromeLayout& layout, std::deque<InputEvent>& out);
    // True when an event taken or passed on changed how the chrome looks, so that the
    // platform presents a frame although the engine drew nothing.
    bool wantsRedraw() const { return redrawWanted_ || menu_.has_value() || box_.has_value(); }

private:
    void closeMenu(std::deque<InputEvent>& out);
    void drawMenu(std::deque<InputEvent>& out);
    void drawMessageBox(const ChromeLayout& layout);
    bool takeMenuInput(const SDL_Event& event, std::deque<InputEvent>& out);
    bool takeMessageBoxInput(const SDL_Event& event);

    struct Menu {
        float x = 0;
        float y = 0;
        std::vector<MenuItem> items;
        Rect shown;  // where the last frame drew it; empty before that
    };

    bool started_ = false;
    ImGuiPointer pointer_;
    bool japanese_ = false;
    SDL_Window* window_ = nullptr;
    std::vector<ToolbarButton> toolbar_;
    std::optional<Menu> menu_;
    std::optional<MessageBoxContent> box_;
    std::optional<MessageResult> answer_;
    bool boxOpening_ = false;     // the modal is asked for on the next frame
    bool bandPressed_ = false;    // a press on the band waits for its release
    bool pointerOnBand_ = false;
    bool redrawWanted_ = false;
};

}  // namespace orv
