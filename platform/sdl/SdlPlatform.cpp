// The SDL port of the platform seam.
//
// Index of this file:
//   - the SdlPlatform class
//   - window
//   - picture area: upload of the changed rectangle and presentation
//   - events
//   - clocks and message boxes
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/ToolbarBand.h"
#include "platform/sdl/VisibleArea.h"

namespace orv {

namespace {

constexpr int WindowWidth = PictureWidth;
constexpr int WindowHeight = ToolbarHeight + PictureHeight;
// Four bytes a pixel is what renderers take natively; BGR would be converted by SDL
// behind our back on every upload anyway.
constexpr Uint32 TextureFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL falls back to drivers that draw nowhere when no display is reachable; a window
// there would play a game nobody sees. Only a driver asked for by name counts then.
bool displayReachable()
{
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current)
        return false;
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        if (std::strcmp(current, invisible) == 0) {
            const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
            return requested && SDL_strcasecmp(requested, current) == 0;
        }
    }
    return true;
}

class SdlPlatform final : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool openWindow(std::string_view titleUtf8, int left, int top) override;
    void setWindowTitle(std::string_view titleUtf8) override;
    void windowPosition(int& left, int& top) override;
    void setWindowPosition(int left, int top) override;
    bool windowActive() override { return active_; }

    void copyToPictureArea(const PixelView& source, Rect sourceRect, int destX, int destY) override;
    void refresh() override;
    PixelView pictureArea() override { return visible_.view(); }

    bool nextEvent(InputEvent& event) override;

    uint32_t tickMs() override { return SDL_GetTicks(); }
    uint32_t multimediaMs() override { return SDL_GetTicks(); }
    void sleepMs(uint32_t ms) override;

    MessageResult messageBox(std::string_view textUtf8, std::string_view captionUtf8, MessageIcon icon,
                             MessageButtons buttons) override;

private:
    bool createRenderer();
    bool createTexture();
    void uploadChanges();
    void present();
    void handleWindowEvent(const SDL_WindowEvent& window);
    void closeWindow();

    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool active_ = false;
    VisibleArea visible_;
    std::deque<InputEvent> pending_;
};

SdlPlatform::SdlPlatform()
{
    // Alone, the window's close box would also post a quit event: the engine would be
    // asked twice to close. SDL_QUIT is then left for signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    sdlStarted_ = SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
    if (!sdlStarted_)
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
}

SdlPlatform::~SdlPlatform()
{
    closeWindow();
    if (sdlStarted_)
        SDL_Quit();
}

// --- Window ------------------------------------------------------------------------

bool SdlPlatform::openWindow(std::string_view titleUtf8, int left, int top)
{
    if (window_)
        return true;
    if (!sdlStarted_ || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    if (!displayReachable()) {
        std::fprintf(stderr, "SDL video: no display\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    const std::string title(titleUtf8);
    const int x = left < 0 ? SDL_WINDOWPOS_CENTERED : left;
    const int y = top < 0 ? SDL_WINDOWPOS_CENTERED : top;
    window_ = SDL_CreateWindow(title.c_str(), x, y, WindowWidth, WindowHeight, SDL_WINDOW_SHOWN);
    if (!window_ || !createRenderer() || !createTexture()) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        closeWindow();
        return false;
    }
    // Keys are read from key presses; an input method left on would swallow the
    // letters of a Japanese keyboard setup.
    SDL_StopTextInput();
    active_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    visible_.markAllDirty();
    refresh();
    return true;
}

bool SdlPlatform::createRenderer()
{
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
}

bool SdlPlatform::createTexture()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, TextureFormat, SDL_TEXTUREACCESS_STREAMING, PictureWidth, PictureHeight);
    return texture_ != nullptr;
}

void SdlPlatform::closeWindow()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlPlatform::setWindowTitle(std::string_view titleUtf8)
{
    if (window_)
        SDL_SetWindowTitle(window_, std::string(titleUtf8).c_str());
}

void SdlPlatform::windowPosition(int& left, int& top)
{
    left = 0;
    top = 0;
    if (window_)
        SDL_GetWindowPosition(window_, &left, &top);
}

void SdlPlatform::setWindowPosition(int left, int top)
{
    if (window_)
        SDL_SetWindowPosition(window_, left, top);
}

// --- Picture area --------------------------------------------------------------------

void SdlPlatform::copyToPictureArea(const PixelView& source, Rect sourceRect, int destX, int destY)
{
    visible_.copyFrom(source, sourceRect, destX, destY);
}

void SdlPlatform::refresh()
{
    if (!texture_)
        return;
    uploadChanges();
    present();
}

void SdlPlatform::uploadChanges()
{
    const Rect dirty = visible_.takeDirty();
    if (dirty.width <= 0 || dirty.height <= 0)
        return;
    const SDL_Rect area{dirty.x, dirty.y, dirty.width, dirty.height};
    void* texturePixels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(texture_, &area, &texturePixels, &texturePitch) != 0)
        return;
    const PixelView view = visible_.view();
    const uint8_t* from = view.row(dirty.y) + static_cast<size_t>(dirty.x) * 3;
    SDL_ConvertPixels(dirty.width, dirty.height, SDL_PIXELFORMAT_BGR24, from, view.bytesPerRow, TextureFormat,
                      texturePixels, texturePitch);
    SDL_UnlockTexture(texture_);
}

// Draws the whole window from the texture: a renderer's back buffer holds nothing
// dependable after a present, so every present starts from scratch.
void SdlPlatform::present()
{
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    drawToolbarBand(renderer_);
    const SDL_Rect pictureRect{0, ToolbarHeight, PictureWidth, PictureHeight};
    SDL_RenderCopy(renderer_, texture_, nullptr, &pictureRect);
    SDL_RenderPresent(renderer_);
}

// --- Events --------------------------------------------------------------------------

bool SdlPlatform::nextEvent(InputEvent& event)
{
    SDL_Event sdlEvent;
    while (pending_.empty() && SDL_PollEvent(&sdlEvent)) {
        if (sdlEvent.type == SDL_WINDOWEVENT)
            handleWindowEvent(sdlEvent.window);
        if (sdlEvent.type == SDL_RENDER_DEVICE_RESET && renderer_) {
            // The device took the texture with it: rebuild it from the visible copy.
            if (createTexture()) {
                visible_.markAllDirty();
                refresh();
            }
        }
        appendInputEvents(sdlEvent, pending_);
    }
    if (pending_.empty())
        return false;
    event = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

void SdlPlatform::handleWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: active_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: active_ = false; break;
    // Shows what was last refreshed at once; the engine's own repaint follows.
    case SDL_WINDOWEVENT_EXPOSED:
        if (texture_)
            present();
        break;
    default: break;
    }
}

// --- Clocks and message boxes ----------------------------------------------------------

void SdlPlatform::sleepMs(uint32_t ms)
{
    // SDL_Delay may wake early; the 64-bit counter cannot wrap within any sleep.
    const Uint64 deadline = SDL_GetTicks64() + ms;
    for (Uint64 now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64())
        SDL_Delay(static_cast<Uint32>(deadline - now));
}

MessageResult SdlPlatform::messageBox(std::string_view textUtf8, std::string_view captionUtf8, MessageIcon icon,
                                      MessageButtons buttons)
{
    return showSdlMessageBox(window_, textUtf8, captionUtf8, icon, buttons);
}

}  // namespace

std::unique_ptr<Platform> createSdlPlatform()
{
    return std::make_unique<SdlPlatform>();
}

}  // namespace orv
