// The SDL port of the platform seam.
//
// Index of this file:
//   - the SdlPlatform class
//   - window and its forms: resizable window, borderless, desktop full screen
//   - picture area: upload of the changed rectangle and scaled presentation
//   - events
//   - clocks and message boxes
//   - toolbar and popup menus
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/TerminationSignal.h"
#include "platform/WindowPlacement.h"
#include "platform/sdl/ImGuiChrome.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/PictureFrame.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SettingsDialogWindow.h"
#include "platform/sdl/ToolbarBand.h"
#include "platform/sdl/VisibleArea.h"

namespace orv {

namespace {

constexpr int WindowWidth = PictureWidth;
constexpr int WindowHeight = ToolbarHeight + PictureHeight;
// Four bytes a pixel is what renderers take natively; BGR would be converted by SDL
// behind our back on every upload anyway. The window's own format when it is one of the
// two the upload writes, so that drawing the texture is a plain copy.
Uint32 textureFormatFor(SDL_Window* window)
{
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    return windowFormat == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}
// Below half size the text of the message window could no longer be read.
constexpr int MinimumWindowWidth = PictureWidth / 2;
constexpr int MinimumWindowHeight = ToolbarHeight + PictureHeight / 2;

enum class WindowForm { Normal, Borderless, FullScreen };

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

// A machine with no graphics device under /dev/dri has no driver that could draw for
// OpenGL but on the processor: the accelerated renderer is not even tried there, which
// spares loading and starting the driver (tens of milliseconds before the first frame),
// unless the player asked for a renderer by name.
bool hasGraphicsDevice()
{
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER))
        return true;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
            return true;
    }
    return false;
}

// An OpenGL renderer whose driver rasterises on the processor (a machine or virtual
// machine without a graphics card) is slower than SDL's own software renderer and maps
// tens of megabytes of driver; the software renderer is taken instead, unless the player
// asked for a renderer by name.
bool drawsOnTheProcessor(SDL_Renderer* renderer)
{
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER))
        return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    if (!name)
        return false;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, rasteriser))
            return true;
    return false;
}

class SdlPlatform final : public Platform {
public:
    AudioOutput* audio() override { return audio_.get(); }
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool openWindow(std::string_view titleUtf8, int left, int top) override;
    void setWindowTitle(std::string_view titleUtf8) override;
    void windowPosition(int& left, int& top) override;
    void setWindowPosition(int left, int top) override;
    void setPointerPosition(int x, int y) override;
    bool windowActive() override { return active_; }
    bool canMoveWindow() override;
    bool desktopSize(int& width, int& height) override;
    bool setFullScreen(bool on) override;
    bool setBorderless(bool on) override;

    void copyToPictureArea(const PixelView& source, Rect sourceRect, int destX, int destY) override;
    void refresh() override;
    PixelView pictureArea() override { return visible_.view(); }

    bool nextEvent(InputEvent& event) override;

    uint32_t tickMs() override { return SDL_GetTicks(); }
    bool runTimeOver() override { return terminationRequested(); }
    uint32_t multimediaMs() override { return SDL_GetTicks(); }
    uint64_t preciseMicros() override
    {
        return SDL_GetPerformanceCounter() * 1000000 / SDL_GetPerformanceFrequency();
    }
    void sleepMs(uint32_t ms) override;

    MessageResult messageBox(std::string_view textUtf8, std::string_view captionUtf8, MessageIcon icon,
                             MessageButtons buttons) override;

    void setToolbar(const std::vector<ToolbarButton>& buttons) override;
    void showPopupMenu(int menu, int x, int y, const std::vector<MenuItem>& items) override;
    bool runModalDialog(DialogModel& model) override;

private:
    WindowPosition initialPosition(int left, int top);
    bool createRenderer();
    bool createTexture();
    void uploadChanges(const std::vector<Rect>& bands);
    bool pictureAloneToDraw() const;
    bool presentDirectly(const std::vector<Rect>& bands);
    void present();
    void presentPicture();
    void noteFigure(const char* name);
    void handleWindowEvent(const SDL_WindowEvent& window);
    void closeWindow();
    PictureFrame windowFrame() const;
    PictureFrame outputFrame() const;
    ChromeLayout chromeLayout() const;
    void followPointer(const SDL_Event& event);
    void handleSdlEvent(const SDL_Event& event);
    void waitForMessageBoxAnswer();

    bool sdlStarted_ = false;
    std::unique_ptr<AudioOutput> audio_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool active_ = false;
    WindowForm form_ = WindowForm::Normal;
    int normalWidth_ = WindowWidth;  // the normal window's size while it is borderless
    int normalHeight_ = WindowHeight;
    VisibleArea visible_;
    std::deque<InputEvent> pending_;
    ImGuiChrome chrome_;
    bool toolbarOverPicture_ = false;  // full screen: the pointer is on the band's corner
    // ORVANTE_WINDOW_FIGURES names a file that learns when the first frame was shown and
    // how many were, for the window's benchmark.
    const char* figuresFile_ = std::getenv("ORVANTE_WINDOW_FIGURES");
    uint64_t presents_ = 0;
    bool pictureShown_ = false;
    // The software renderer draws into the window's own surface, which keeps what was
    // drawn between presents; the chrome then needs drawing only when it changed.
    bool surfaceKept_ = false;
    bool windowDrawn_ = false;  // a whole frame went to that surface since it was made
    bool textureStale_ = false;  // the picture went to the surface alone, not to the texture
};

SdlPlatform::SdlPlatform()
{
    // Alone, the window's close box would also post a quit event: the engine would be
    // asked twice to close.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL would turn SIGINT and SIGTERM into a quit event, which looks like the close box
    // and asks the quit question of a player who may be gone. The engine's own handler
    // ends the run without asking (runTimeOver).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdlStarted_ = SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
    if (!sdlStarted_)
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    if (sdlStarted_)
        audio_ = createSdlAudioOutput();
}

SdlPlatform::~SdlPlatform()
{
    if (figuresFile_ && presents_ > 0) {
        if (FILE* file = std::fopen(figuresFile_, "a")) {
            std::fprintf(file, "presents %llu\n", static_cast<unsigned long long>(presents_));
            std::fclose(file);
        }
    }
    // Every buffer is gone by now; the device goes before SDL itself.
    audio_.reset();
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
    const WindowPosition at = initialPosition(left, top);
    window_ = SDL_CreateWindow(title.c_str(), at.left, at.top, WindowWidth, WindowHeight,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_ || !createRenderer() || !createTexture()) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        closeWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, MinimumWindowWidth, MinimumWindowHeight);
    if (!chrome_.start(window_, renderer_))
        std::fprintf(stderr, "chrome: Dear ImGui did not start; no toolbar or menus\n");
    // Keys are read from key presses; an input method left on would swallow the
    // letters of a Japanese keyboard setup.
    SDL_StopTextInput();
    active_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    visible_.markAllDirty();
    uploadChanges(visible_.takeDirty());
    present();
    return true;
}

// The stored position unless it would leave the window off every display, as when a
// second display is gone; centred on the first display otherwise.
WindowPosition SdlPlatform::initialPosition(int left, int top)
{
    std::vector<Rect> usableAreas;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(display, &area) == 0)
            usableAreas.push_back({area.x, area.y, area.w, area.h});
    }
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(0, &screen) != 0)
        return {left < 0 ? int(SDL_WINDOWPOS_CENTERED) : left, top < 0 ? int(SDL_WINDOWPOS_CENTERED) : top};
    return placeWindow(left, top, WindowWidth, WindowHeight, {screen.x, screen.y, screen.w, screen.h}, usableAreas);
}

bool SdlPlatform::createRenderer()
{
    // SDL would put an OpenGL texture behind the software renderer's window surface,
    // loading a whole GL driver (tens of megabytes) to show what X draws as it stands.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (hasGraphicsDevice())
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ && drawsOnTheProcessor(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    surfaceKept_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    windowDrawn_ = false;
    return renderer_ != nullptr;
}

bool SdlPlatform::createTexture()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, textureFormatFor(window_), SDL_TEXTUREACCESS_STREAMING, PictureWidth,
                                 PictureHeight);
    // The picture covers its rectangle: blending it with what lies under would cost the
    // software renderer a multiplication a pixel.
    if (texture_)
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    windowDrawn_ = false;
    textureStale_ = true;  // a new texture holds nothing yet
    return texture_ != nullptr;
}

void SdlPlatform::closeWindow()
{
    chrome_.stop();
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

// A window manager that places windows itself (Wayland) ignores positions, and a
// full-screen or borderless window has nowhere to move.
bool SdlPlatform::canMoveWindow()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return window_ && form_ == WindowForm::Normal && !(driver && std::strcmp(driver, "wayland") == 0);
}

bool SdlPlatform::desktopSize(int& width, int& height)
{
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

// Desktop full screen keeps the display's own mode: the picture area is scaled to it,
// which every display can show, instead of asking for an 800x600 mode few still have.
bool SdlPlatform::setFullScreen(bool on)
{
    if (!window_)
        return !on;
    if (on == (form_ == WindowForm::FullScreen))
        return true;
    if (on && form_ != WindowForm::Normal)
        return false;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "SDL full screen: %s\n", SDL_GetError());
        return !on && form_ == WindowForm::Normal;
    }
    form_ = on ? WindowForm::FullScreen : WindowForm::Normal;
    present();
    return true;
}

bool SdlPlatform::setBorderless(bool on)
{
    if (!window_)
        return !on;
    if (on == (form_ == WindowForm::Borderless))
        return true;
    if (on && form_ != WindowForm::Normal)
        return false;
    if (on) {
        SDL_GetWindowSize(window_, &normalWidth_, &normalHeight_);
        SDL_SetWindowResizable(window_, SDL_FALSE);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowSize(window_, PictureWidth, PictureHeight);
        SDL_SetWindowPosition(window_, 0, 0);
        form_ = WindowForm::Borderless;
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowResizable(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, normalWidth_, normalHeight_);
        form_ = WindowForm::Normal;
    }
    present();
    return true;
}

void SdlPlatform::setPointerPosition(int x, int y)
{
    if (!window_) return;
    const PictureFrame frame = windowFrame();
    SDL_WarpMouseInWindow(window_, frame.picture.x + x * frame.picture.width / PictureWidth,
                          frame.picture.y + y * frame.picture.height / PictureHeight);
}

PictureFrame SdlPlatform::windowFrame() const
{
    int width = WindowWidth, height = WindowHeight;
    if (window_)
        SDL_GetWindowSize(window_, &width, &height);
    return framePicture(width, height, form_ == WindowForm::Normal);
}

// The renderer may draw in more pixels than the window has points (high-density
// displays); drawing follows the renderer, pointer positions the window.
PictureFrame SdlPlatform::outputFrame() const
{
    int width = WindowWidth, height = WindowHeight;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        SDL_GetWindowSize(window_, &width, &height);
    return framePicture(width, height, form_ == WindowForm::Normal);
}

// --- Picture area --------------------------------------------------------------------

void SdlPlatform::copyToPictureArea(const PixelView& source, Rect sourceRect, int destX, int destY)
{
    visible_.copyFrom(source, sourceRect, destX, destY);
}

// Presents only when some pixel differs from what the window shows: a refresh that
// changed nothing (the click icon between two of its frames) costs no frame.
void SdlPlatform::refresh()
{
    if (!texture_)
        return;
    const std::vector<Rect> bands = visible_.takeDirty();
    if (bands.empty())
        return;
    if (!presentDirectly(bands)) {
        uploadChanges(bands);
        presentPicture();
    }
    if (!pictureShown_) {
        pictureShown_ = true;
        noteFigure("first-picture-ns");
    }
}

void SdlPlatform::uploadChanges(const std::vector<Rect>& bands)
{
    const std::vector<Rect> whole{Rect{0, 0, PictureWidth, PictureHeight}};
    for (const Rect& band : textureStale_ ? whole : bands) {
        const SDL_Rect area{band.x, band.y, band.width, band.height};
        void* texturePixels = nullptr;
        int texturePitch = 0;
        if (SDL_LockTexture(texture_, &area, &texturePixels, &texturePitch) != 0)
            continue;
        visible_.copyAsWords(band, static_cast<uint8_t*>(texturePixels), texturePitch);
        SDL_UnlockTexture(texture_);
    }
    textureStale_ = false;
}

// Whether the window's surface keeps the chrome as drawn last, lying beside the picture,
// so that a frame in which only the picture changed need draw nothing else.
bool SdlPlatform::pictureAloneToDraw() const
{
    const bool chromeOverPicture = form_ == WindowForm::FullScreen && toolbarOverPicture_;
    return surfaceKept_ && windowDrawn_ && !chromeOverPicture && !chrome_.wantsRedraw();
}

// The software renderer draws into the window's own surface. Where the picture sits
// there at its own size and only it changed, the changed rows go straight into the
// surface and only they are sent to the display: the texture and its copy onto the
// surface are skipped, and the texture is brought up to date when it is next drawn.
bool SdlPlatform::presentDirectly(const std::vector<Rect>& bands)
{
    if (!pictureAloneToDraw())
        return false;
    const PictureFrame frame = outputFrame();
    if (!frame.wholeMultiple || frame.picture.width != PictureWidth || frame.picture.height != PictureHeight)
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4 ||
        textureFormatFor(window_) != surface->format->format || frame.picture.x < 0 || frame.picture.y < 0 ||
        frame.picture.x + PictureWidth > surface->w || frame.picture.y + PictureHeight > surface->h)
        return false;
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    std::vector<SDL_Rect> sent;
    for (const Rect& band : bands) {
        uint8_t* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(frame.picture.y + band.y) * surface->pitch +
                      static_cast<size_t>(frame.picture.x + band.x) * 4;
        visible_.copyAsWords(band, to, surface->pitch);
        sent.push_back({frame.picture.x + band.x, frame.picture.y + band.y, band.width, band.height});
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    textureStale_ = true;
    ++presents_;
    return true;
}

// Draws the whole window from the texture: a renderer's back buffer holds nothing
// dependable after a present, so every present starts from scratch. Whole multiples
// repeat pixels so that the picture stays sharp; other sizes are smoothed, where
// repeating would make some rows and columns thicker than others.
void SdlPlatform::present()
{
    if (!renderer_ || !texture_)
        return;
    if (textureStale_)
        uploadChanges({});
    const PictureFrame frame = outputFrame();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_SetTextureScaleMode(texture_, frame.wholeMultiple ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Rect pictureRect{frame.picture.x, frame.picture.y, frame.picture.width, frame.picture.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &pictureRect);
    // The chrome lies over the picture: the band in its own rows, menus and boxes anywhere.
    chrome_.draw(chromeLayout(), pending_);
    SDL_RenderPresent(renderer_);
    windowDrawn_ = true;
    if (presents_++ == 0)
        noteFigure("first-present-ns");
}

// A frame in which only the picture changed. Where the surface keeps the chrome drawn
// last and the chrome lies beside the picture, the picture alone is drawn again: the
// chrome's software drawing would cost more than the picture's copy.
void SdlPlatform::presentPicture()
{
    if (!pictureAloneToDraw()) {
        present();
        return;
    }
    const PictureFrame frame = outputFrame();
    const SDL_Rect pictureRect{frame.picture.x, frame.picture.y, frame.picture.width, frame.picture.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &pictureRect);
    SDL_RenderPresent(renderer_);
    ++presents_;
}

// The wall-clock time of a first (the window's first frame, the engine's first picture),
// which the benchmark sets against the time it started the program.
void SdlPlatform::noteFigure(const char* name)
{
    if (!figuresFile_)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (FILE* file = std::fopen(figuresFile_, "a")) {
        std::fprintf(file, "%s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(file);
    }
}

// --- Events --------------------------------------------------------------------------

bool SdlPlatform::nextEvent(InputEvent& event)
{
    SDL_Event sdlEvent;
    while (pending_.empty() && SDL_PollEvent(&sdlEvent))
        handleSdlEvent(sdlEvent);
    if (pending_.empty())
        return false;
    event = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

void SdlPlatform::handleSdlEvent(const SDL_Event& sdlEvent)
{
    if (sdlEvent.type == SDL_WINDOWEVENT)
        handleWindowEvent(sdlEvent.window);
    if (sdlEvent.type == SDL_RENDER_DEVICE_RESET && renderer_) {
        // The device took the textures with it: rebuild them from the visible copy.
        chrome_.deviceReset();
        if (createTexture()) {
            visible_.markAllDirty();
            refresh();
        }
    }
    followPointer(sdlEvent);
    const bool taken = chrome_.take(sdlEvent, chromeLayout(), pending_);
    // One frame for every event the chrome sees, so that a press and its release fall
    // in different frames, as ImGui needs to see a click.
    if (chrome_.wantsRedraw())
        present();
    if (!taken)
        appendInputEvents(sdlEvent, windowFrame(), pending_);
}

// In full screen the band shows only while the pointer is in the picture's top-left
// corner, where a player reaches for it.
void SdlPlatform::followPointer(const SDL_Event& event)
{
    if (event.type != SDL_MOUSEMOTION || form_ != WindowForm::FullScreen)
        return;
    int x = 0, y = 0;
    toPictureCoordinates(windowFrame(), event.motion.x, event.motion.y, x, y);
    const bool over = x < 400 && y < 30;
    if (over == toolbarOverPicture_)
        return;
    toolbarOverPicture_ = over;
    present();
}

ChromeLayout SdlPlatform::chromeLayout() const
{
    const PictureFrame frame = windowFrame();
    ChromeLayout layout;
    int width = WindowWidth, height = WindowHeight;
    if (window_)
        SDL_GetWindowSize(window_, &width, &height);
    layout.band.width = float(width);
    layout.picture = frame.picture;
    if (frame.toolbarShown) {
        layout.band.top = 0;
    } else {
        layout.toolbarShown = form_ == WindowForm::FullScreen && toolbarOverPicture_;
        layout.band.top = float(frame.picture.y);
    }
    return layout;
}

void SdlPlatform::handleWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: active_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: active_ = false; break;
    // Shows what was last refreshed at once, at the new size after a resize; the
    // engine's own repaint follows.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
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
    // Before the window opens (the start-up messages) SDL's own box is all there is.
    if (!chrome_.started() || !chrome_.japanese())
        return showSdlMessageBox(window_, textUtf8, captionUtf8, icon, buttons);
    chrome_.openMessageBox({std::string(textUtf8), std::string(captionUtf8), icon, buttons});
    waitForMessageBoxAnswer();
    const MessageResult answer = *chrome_.messageBoxAnswer();
    chrome_.closeMessageBox();
    present();
    return answer;
}

// The box owns the window until it is answered: input goes to it alone, and a close
// request answers it as Escape does. What else arrives meanwhile (focus) is kept.
void SdlPlatform::waitForMessageBoxAnswer()
{
    // An auto-sized window is measured in its first frame and shown in the second.
    present();
    present();
    while (!chrome_.messageBoxAnswer()) {
        // A run being terminated leaves no one to answer: the box goes as by Escape.
        if (terminationRequested()) {
            chrome_.dismissMessageBox();
            continue;
        }
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 100)) {
            present();
            continue;
        }
        const bool closing = event.type == SDL_QUIT
                             || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
        if (closing) {
            chrome_.dismissMessageBox();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT)
            handleWindowEvent(event.window);
        if (!chrome_.take(event, chromeLayout(), pending_))
            appendInputEvents(event, windowFrame(), pending_);
        present();
    }
}

// The dialog draws over the picture as it was last refreshed; focus changes still count.
bool SdlPlatform::runModalDialog(DialogModel& model)
{
    // Without the chrome there is nothing to draw a dialog with: it closes unchanged.
    if (!chrome_.started() || !chrome_.japanese() || !renderer_ || !texture_) {
        model.close();
        return true;
    }
    DialogWindowHooks hooks;
    hooks.drawBackground = [this] {
        const PictureFrame frame = outputFrame();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer_);
        const SDL_Rect pictureRect{frame.picture.x, frame.picture.y, frame.picture.width, frame.picture.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &pictureRect);
    };
    hooks.drawChrome = [this] { chrome_.drawBandBehind(chromeLayout()); };
    hooks.windowEvent = [this](const SDL_WindowEvent& window) {
        if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            active_ = true;
        else if (window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            active_ = false;
    };
    runDialogWindow(renderer_, chromeLayout().picture, model, hooks);
    present();
    return true;
}

// --- Toolbar and popup menus -----------------------------------------------------------

void SdlPlatform::setToolbar(const std::vector<ToolbarButton>& buttons)
{
    if (chrome_.setToolbar(buttons))
        present();
}

void SdlPlatform::showPopupMenu(int, int x, int y, const std::vector<MenuItem>& items)
{
    if (!chrome_.started())
        return;
    const ChromeLayout layout = chromeLayout();
    const Rect& p = layout.picture;
    float windowX = p.x + float(x) * p.width / PictureWidth;
    float windowY = p.y + float(y) * p.height / PictureHeight;
    if (layout.toolbarShown)
        windowY = std::max(windowY, layout.band.top + ToolbarHeight);
    chrome_.openMenu(windowX, windowY, items);
    // As with the message box: measured in the first frame, shown in the second.
    present();
    present();
}

}  // namespace

std::unique_ptr<Platform> createSdlPlatform()
{
    return std::make_unique<SdlPlatform>();
}

}  // namespace orv
