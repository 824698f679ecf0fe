#include "platform/sdl/SdlEvents.h"

#include <optional>

namespace orv {

namespace {

InputEvent makeEvent(InputEvent::Kind kind)
{
    InputEvent event;
    event.kind = kind;
    return event;
}

std::optional<MouseButton> engineButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

// Letters by key code, not scan code, so that they follow the player's keyboard layout.
Key engineKey(SDL_Keycode code)
{
    if (code >= SDLK_a && code <= SDLK_z)
        return Key::Letter;
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
    }
}

// The character a character key types, as the KeyChar event's text: control
// characters for Enter, Escape, Backspace and Tab, a letter in the case Shift and
// Caps Lock give it. Empty for the keys that type nothing.
std::string typedCharacter(Key key, SDL_Keycode code, Uint16 modifiers)
{
    switch (key) {
    case Key::Enter: return "\r";
    case Key::Escape: return "\x1b";
    case Key::Backspace: return "\b";
    case Key::Space: return " ";
    case Key::Tab: return "\t";
    case Key::Letter: {
        const bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
        const char lower = static_cast<char>('a' + (code - SDLK_a));
        return std::string(1, upper ? static_cast<char>(lower - 'a' + 'A') : lower);
    }
    default: return {};
    }
}

void appendMouseButton(const SDL_MouseButtonEvent& button, bool down, const PictureFrame& frame,
                       std::deque<InputEvent>& out)
{
    const std::optional<MouseButton> which = engineButton(button.button);
    if (!which)
        return;
    InputEvent event = makeEvent(down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp);
    event.button = *which;
    toPictureCoordinates(frame, button.x, button.y, event.x, event.y);
    out.push_back(event);
}

void appendMouseMotion(const SDL_MouseMotionEvent& motion, const PictureFrame& frame, std::deque<InputEvent>& out)
{
    InputEvent event = makeEvent(InputEvent::Kind::MouseMove);
    toPictureCoordinates(frame, motion.x, motion.y, event.x, event.y);
    out.push_back(event);
}

void appendWheel(const SDL_MouseWheelEvent& wheel, std::deque<InputEvent>& out)
{
    const int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (steps == 0)
        return;  // a sideways turn
    InputEvent event = makeEvent(InputEvent::Kind::Wheel);
    event.wheelSteps = steps;
    out.push_back(event);
}

// Auto-repeat presses come through as further presses, as the engine's key handling
// expects of a held key.
void appendKey(const SDL_KeyboardEvent& keyboard, bool down, std::deque<InputEvent>& out)
{
    const SDL_Keycode code = keyboard.keysym.sym;
    const Key key = engineKey(code);
    if (key == Key::None)
        return;
    // Shift and Ctrl act while held and toggle on a press: the repeats of a held key
    // would switch skip and auto on and off again.
    if (keyboard.repeat && (key == Key::Shift || key == Key::Ctrl))
        return;
    InputEvent event = makeEvent(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
    event.key = key;
    if (key == Key::Letter)
        event.letter = static_cast<char>('A' + (code - SDLK_a));
    out.push_back(event);

    if (!down)
        return;
    std::string typed = typedCharacter(key, code, keyboard.keysym.mod);
    if (typed.empty())
        return;
    event.kind = InputEvent::Kind::KeyChar;
    event.text = std::move(typed);
    out.push_back(std::move(event));
}

void appendWindowEvent(const SDL_WindowEvent& window, std::deque<InputEvent>& out)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: out.push_back(makeEvent(InputEvent::Kind::Close)); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(makeEvent(InputEvent::Kind::FocusOut)); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(makeEvent(InputEvent::Kind::FocusIn)); break;
    default: break;
    }
}

}  // namespace

void appendInputEvents(const SDL_Event& event, const PictureFrame& frame, std::deque<InputEvent>& out)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: appendMouseButton(event.button, true, frame, out); break;
    case SDL_MOUSEBUTTONUP: appendMouseButton(event.button, false, frame, out); break;
    case SDL_MOUSEMOTION: appendMouseMotion(event.motion, frame, out); break;
    case SDL_MOUSEWHEEL: appendWheel(event.wheel, out); break;
    case SDL_KEYDOWN: appendKey(event.key, true, out); break;
    case SDL_KEYUP: appendKey(event.key, false, out); break;
    case SDL_WINDOWEVENT: appendWindowEvent(event.window, out); break;
    case SDL_QUIT: out.push_back(makeEvent(InputEvent::Kind::Close)); break;
    default: break;
    }
}

}  // namespace orv
