// `shake`: the main window jolts about its place with an amplitude that falls by two
// pixels a period, and comes back home.
#include <cstring>
#include <string_view>

#include "engine/Engine.h"
#include "graphics/Animation.h"
#include "graphics/FrameClock.h"
#include "graphics/MotionHelpers.h"

namespace orv {
namespace {

// The argument starts 7 bytes into the line, and its commas are looked for no further
// than the line's 50th character.
constexpr size_t CommaSearchLimit = 43;

struct ShakeArgument {
    int32_t mode = 0;
    int32_t amplitude = 20;
    int32_t periodMs = 50;
};

ShakeArgument readShakeArgument(const char* argument) {
    std::string_view text(argument, strnlen(argument, CommaSearchLimit));
    ShakeArgument result;
    result.mode = decimalNumber(text);
    const size_t first = text.find(',');
    if (first == std::string_view::npos) return result;
    result.amplitude = decimalNumber(text.substr(first + 1));
    const size_t second = text.find(',', first + 1);
    if (second != std::string_view::npos) result.periodMs = decimalNumber(text.substr(second + 1));
    return result;
}

// Where the window stands for amplitude `a`: modes 0 and 1 swing on bit 1 of it, mode 2
// jumps to one of the eight neighbouring directions at random.
bool shakeOffset(Engine& e, int32_t mode, int32_t a, int& dx, int& dy) {
    const int swing = (a & 2) != 0 ? a : -a;
    dx = dy = 0;
    switch (mode) {
    case 0: dy = swing; return true;
    case 1: dx = swing; return true;
    case 2: {
        static constexpr int Directions[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
        const int r = e.random.next() & 7;
        dx = Directions[r][0] * a;
        dy = Directions[r][1] * a;
        return true;
    }
    default: return false;
    }
}

}  // namespace

void commandShake(Engine& e, const char* argument) {
    const ShakeArgument arg = readShakeArgument(argument);
    BlockingEffect effect(e);
    const WindowHome home = windowHome(e);
    startFrameClock(e);
    bool moved = false;
    for (int64_t a = arg.amplitude; a > 0;) {
        int dx, dy;
        if (shakeOffset(e, arg.mode, int32_t(a), dx, dy)) {
            placeWindow(e, home, dx, dy);
            moved = true;
        }
        a -= 2 * int64_t(waitFrame(e, waitMs(arg.periodMs)));
    }
    if (moved) placeWindow(e, home, 0, 0);
}

}  // namespace orv
