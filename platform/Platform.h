// The seam between the engine and the machine it runs on.
//
// The engine talks to the window system, the clocks, the audio device and the font
// rasteriser only through `Platform`. Two ports implement it: platform/sdl (a real
// window and device) and platform/headless (no window, a virtual clock, input from a
// file). Every call is made on the engine's one thread.
//
// Index of this file:
//   - geometry and pixel views
//   - input events
//   - message boxes
//   - toolbar buttons and popup-menu items
//   - the Platform interface: window, picture area, events, clocks, audio, message boxes,
//     toolbar and popup menus, modal dialogs
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class AudioOutput;
class DialogModel;

constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;
constexpr int ToolbarHeight = 24;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A read-only view of 24-bit pixels, 3 bytes per pixel in the order blue, green, red,
// rows addressed from the top. The view does not own the pixels.
struct PixelView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    const uint8_t* row(int y) const { return pixels + static_cast<size_t>(y) * bytesPerRow; }
};

enum class MouseButton { Left, Right, Middle };

// Keys the engine reacts to. Letters arrive as `Letter` with `letter` in 'A'..'Z'.
enum class Key {
    None, Enter, Escape, Backspace, Space, Tab, Shift, Ctrl, Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Letter
};

struct InputEvent {
    enum class Kind {
        MouseDown, MouseUp, MouseMove, Wheel,
        KeyDown, KeyUp,   // a key press also delivers its character as KeyChar after KeyDown
        KeyChar,          // a character key (Enter, Escape, Backspace, Space, Tab or a letter)
        Close,            // the window's close box or Alt+F4
        FocusOut, FocusIn,
        Dialog,           // headless automation: drives an open modal dialog (`text` holds the action)
    };
    Kind kind = Kind::MouseMove;
    MouseButton button = MouseButton::Left;
    int x = 0;  // picture-area coordinates
    int y = 0;
    int wheelSteps = 0;  // positive: forward (away from the player)
    Key key = Key::None;
    char letter = 0;
    std::string text;
};

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

// One button of the toolbar band. `name` is what a click reports ("SpeedButton3").
struct ToolbarButton {
    std::string name;
    std::string caption;  // UTF-8
    bool enabled = true;
};

// One item of a popup menu. `name` is what a pick reports ("SM02").
struct MenuItem {
    std::string name;
    std::string caption;  // UTF-8
    bool visible = true;
    bool enabled = true;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- Window ------------------------------------------------------------------
    // Opens the main window: a 24-pixel toolbar band above the 800x600 picture area.
    // `left`/`top` are the desktop position; a negative value centres the window.
    // Returns false when no window can be had. Called once, before any other window call.
    virtual bool openWindow(std::string_view titleUtf8, int left, int top) = 0;
    virtual void setWindowTitle(std::string_view titleUtf8) = 0;
    // The window's desktop position, for effects that move the window.
    virtual void windowPosition(int& left, int& top) = 0;
    virtual void setWindowPosition(int left, int top) = 0;
    // Moves the mouse pointer to (x, y) of the picture area (the keyboard's way through a
    // choice list). Nothing happens where the port has no pointer.
    virtual void setPointerPosition(int x, int y) {}
    // True while the main window is the active window (has the input focus).
    virtual bool windowActive() = 0;
    // True when setWindowPosition visibly moves the window now (not in full screen, and
    // not on a desktop that places windows itself).
    virtual bool canMoveWindow() { return true; }
    // The desktop's size in pixels; false when the port cannot tell.
    virtual bool desktopSize(int& width, int& height) { return false; }
    // Desktop full screen: the toolbar band hidden, the 800x600 picture area scaled to
    // fit the screen and letterboxed. `false` brings back the normal window. Returns true
    // when the window now has the asked form; on failure it keeps or regains its normal
    // form.
    virtual bool setFullScreen(bool on) { return !on; }
    // A borderless window at the desktop's top-left corner holding only the picture
    // area (no toolbar band); `false` brings back the normal window. Returns as
    // setFullScreen does.
    virtual bool setBorderless(bool on) { return !on; }

    // --- Picture area ------------------------------------------------------------
    // Copies `sourceRect` of `source` to the visible picture area at (destX, destY),
    // clipped to both the source and the picture area. Nothing shows until `refresh`.
    virtual void copyToPictureArea(const PixelView& source, Rect sourceRect, int destX, int destY) = 0;
    // Everything copied to the picture area so far becomes visible before this returns.
    virtual void refresh() = 0;
    // What the picture area holds now (800x600). The view stays valid until the next
    // copy or refresh.
    virtual PixelView pictureArea() = 0;

    // --- Events ------------------------------------------------------------------
    // Takes the next pending input event. Returns false at once when none is waiting;
    // never blocks.
    virtual bool nextEvent(InputEvent& event) = 0;

    // --- Clocks ------------------------------------------------------------------
    // The millisecond tick counter (32-bit, wrapping), for deadlines and pacing.
    virtual uint32_t tickMs() = 0;
    // The multimedia millisecond counter, for the frame clock of timed effects.
    virtual uint32_t multimediaMs() = 0;
    // A microsecond counter for measuring how long drawing takes (the worst frame of a
    // transition); nothing waits on it. Ports without a finer clock count milliseconds.
    virtual uint64_t preciseMicros() { return uint64_t(multimediaMs()) * 1000; }
    // Sleeps `ms` milliseconds; never returns early. On the headless port the virtual
    // clock advances at once.
    virtual void sleepMs(uint32_t ms) = 0;
    // True once the run must end by itself (the headless --run-ms limit, or on any port a
    // termination signal, platform/TerminationSignal.h); the engine then closes as if a
    // quit had been confirmed.
    virtual bool runTimeOver() { return false; }

    // --- Audio -------------------------------------------------------------------
    // The one audio output, owned by the platform and valid for its whole life; nothing
    // when the machine has no usable sound device (the game then runs silently). Every
    // buffer created from it must be released before the platform goes.
    virtual AudioOutput* audio() { return nullptr; }

    // --- Message boxes -----------------------------------------------------------
    // Shows a modal message box and returns the button pressed. Texts are UTF-8.
    virtual MessageResult messageBox(std::string_view textUtf8, std::string_view captionUtf8,
                                     MessageIcon icon, MessageButtons buttons) = 0;

    // --- Toolbar and popup menus -------------------------------------------------
    // A click on a toolbar button or a pick from a popup menu comes back from
    // `nextEvent` as a `Dialog` event whose text is "menu NAME"; disabled buttons and
    // items report nothing. Ports without a window (headless) show nothing: automation
    // sends those events itself.
    //
    // The toolbar's buttons from left to right, replacing the previous set; the port
    // copies them and may be called at any time, before or after `openWindow`.
    virtual void setToolbar(const std::vector<ToolbarButton>& buttons) {}
    // Shows popup menu `menu` (1 the toolbar's, 3 the right-click menu) with its
    // top-left corner at (x, y) in picture-area coordinates, kept below a visible
    // toolbar band; hidden items are left out. Returns at once: the menu stays open
    // while the engine runs. When it closes, by a pick or not, the port reports an
    // Escape character (`KeyChar` with `Key::Escape`), then the pick's "menu NAME".
    // A menu still open is replaced. The port copies `items`.
    virtual void showPopupMenu(int menu, int x, int y, const std::vector<MenuItem>& items) {}

    // --- Modal dialogs -----------------------------------------------------------
    // Shows `model` as a modal window until the model is closed, and returns true. A
    // port without a window returns false at once: the engine then runs the dialog from
    // the `Dialog` events automation sends.
    virtual bool runModalDialog(DialogModel& model) { return false; }
    // True when nothing can come any more to close a dialog the engine runs from events:
    // an automated port whose input is used up and whose run has no time limit.
    virtual bool inputExhausted() { return false; }
};

}  // namespace orv
