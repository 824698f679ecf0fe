// Pieces the moving effects share: holding the script while one runs, moving the main
// window from its home position, and reading their comma-separated arguments.
#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

struct Engine;

// Raises BusyEffect and EffectInterruptible for the life of the object and clears
// InterruptRequest at the start, so clicks and close requests are kept for the effect
// instead of reaching the script. Whether a click ends the effect is the effect's own
// choice; a close request stays in InterruptRequest for the dispatcher to ask about.
class BlockingEffect {
public:
    explicit BlockingEffect(Engine& engine);
    ~BlockingEffect();
    BlockingEffect(const BlockingEffect&) = delete;
    BlockingEffect& operator=(const BlockingEffect&) = delete;

private:
    Engine& engine_;
};

// The window's position when an effect starts moving it.
struct WindowHome {
    int left = 0;
    int top = 0;
};
WindowHome windowHome(Engine& engine);
// Puts the window at home + (dx, dy) and records "window DX DY" in the log. Where the
// port cannot move the window, the picture area's content moves by (dx, dy) instead.
void placeWindow(Engine& engine, WindowHome home, int dx, int dy);

// A decimal number with an optional sign after leading blanks; 0 when there is none.
int32_t decimalNumber(std::string_view text);
// Like decimalNumber, but false when the text (blanks aside) is not wholly a number.
bool strictDecimal(std::string_view text, int32_t& value);
// Millisecond waits and durations: a negative one waits nothing.
inline uint32_t waitMs(int32_t ms) { return ms > 0 ? uint32_t(ms) : 0u; }

}  // namespace orv
